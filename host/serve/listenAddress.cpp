#include "listenAddress.h"

namespace velkora {

Outcome<ListenAddress> listenAddress(const QString &value)
{
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? QStringLiteral("127.0.0.1") : value.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    bool isNumber = false;
    const uint port = value.mid(colon + 1).toUInt(&isNumber);
    ListenAddress address;
    if (!isNumber || port > 65535 || !address.host.setAddress(host))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("give HOST:PORT with an IP address for HOST, such as 127.0.0.1:9100"));
    address.port = quint16(port);
    return address;
}

QString addressText(const QHostAddress &host, quint16 port)
{
    const QString shown = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                           : host.toString();
    return QStringLiteral("%1:%2").arg(shown).arg(port);
}

} // namespace velkora
