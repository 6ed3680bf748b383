#include "destination.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

namespace velkora {

namespace {

const QString tcpScheme = QStringLiteral("tcp://");

bool isBareIpv6(const QString &text)
{
    const QHostAddress address(text);
    return address.protocol() == QAbstractSocket::IPv6Protocol && text.count(QLatin1Char(':')) >= 2;
}

} // namespace

QString meantTcpDestination(const QString &destination)
{
    if (destination.startsWith(QLatin1String("tcp:")) && !destination.startsWith(tcpScheme)) {
        QString rest = destination.mid(4);
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return tcpScheme + rest;
    }
    // IPv4 literal, [IPv6 literal], or host name, each with an optional port.
    static const QRegularExpression addressWithPort(QStringLiteral(
        "^(?:\\d{1,3}(?:\\.\\d{1,3}){3}(?::\\d+)?|\\[[0-9A-Fa-f:.]+\\](?::\\d+)?|[A-Za-z0-9][A-Za-z0-9._-]*:\\d+)$"));
    if (addressWithPort.match(destination).hasMatch())
        return tcpScheme + destination;
    if (isBareIpv6(destination))
        return bracketedTcpDestination(destination);
    return QString();
}

QString bracketedTcpDestination(const QString &authority)
{
    return isBareIpv6(authority) ? QStringLiteral("%1[%2]").arg(tcpScheme, authority) : QString();
}

} // namespace velkora
