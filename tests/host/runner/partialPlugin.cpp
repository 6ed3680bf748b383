// A build of the plug-in that lost GetSendBuffer: it loads, and text still prints.

#include <velkora9.h>

extern "C" {

VELKORA9_API int Init()
{
    return 1;
}

VELKORA9_API int printTextData(const QStringList &, QVector<QByteArray> &)
{
    return 1;
}

} // extern "C"
