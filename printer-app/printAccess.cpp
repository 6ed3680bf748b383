/*
 * Decides who may print. At start, printAccessFrom reads the TLS and user settings into a fresh
 * PrintAccess, and the first bad one ends the reading with a failure. applyPrintAccess then keeps
 * the result in the shared access variable and registers checkPrintAccess with PAPPL, which looks
 * up each request's user there.
 */
#include "printAccess.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>

#include <crypt.h>
#include <gnutls/gnutls.h>

#include <memory>

namespace velkora {

namespace {

// Set by applyPrintAccess and read by checkPrintAccess, which PAPPL calls with no data of its own.
PrintAccess access;

// A users file is a few lines; anything longer is not one.
const qint64 mostUsersFileBytes = 1 << 20;
const int mostNameLength = 64;
// Basic's "user:secret" in base64, with room to spare.
const int mostAuthorizationLength = 4096;

// Salted and slow: yescrypt, gost-yescrypt, scrypt, bcrypt, SHA-512 and SHA-256 crypt.
// DES, MD5 and the rest are refused.
const char *const slowHashPrefixes[] = {"$y$", "$gy$", "$7$", "$2b$", "$2y$", "$6$", "$5$"};

Failure badSetting(const char *name, const QString &value, const QString &why)
{
    return Failure(ExitStatus::Usage, QStringLiteral("-o %1=%2: %3").arg(QLatin1String(name), value, why));
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
           || c == '_';
}

// Used for the TLS name, which becomes part of a file path, and for user names. With no slash and
// no leading dot, the path stays inside the given folder; with no colon, a name can stand before
// the colon in NAME:HASH and in Basic's pair.
bool isPlainName(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > mostNameLength || name.startsWith('.'))
        return false;
    for (char c : name)
        if (!isNameCharacter(c))
            return false;
    return true;
}

bool isSlowHash(const QByteArray &hash)
{
    for (const char *prefix : slowHashPrefixes)
        if (hash.startsWith(prefix))
            return true;
    return false;
}

// crypt(3) of secret with the setting (the salt and cost) of hash; empty when it fails.
QByteArray hashed(const QByteArray &secret, const QByteArray &hash)
{
    // crypt_data is too large to put on the stack lightly, and crypt_r needs it zeroed before
    // first use, which the empty parentheses do.
    const std::unique_ptr<crypt_data> data(new crypt_data());
    const char *result = crypt_r(secret.constData(), hash.constData(), data.get());
    // Depending on the library, a failed crypt_r returns null or a string that starts with an
    // asterisk, so both are checked.
    if (!result || result[0] == '*')
        return QByteArray();
    return QByteArray(result);
}

// Every byte compared, so that the time taken does not tell how much matched.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char differ = 0;
    for (int i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

// Neither setting given means no TLS and is no error; one without the other is refused. On
// failure, read is left untouched.
Outcome<Done> readCredentials(const char *folderValue, const char *nameValue, PrintAccess &read)
{
    if (!folderValue && !nameValue)
        return Done();
    if (!folderValue || !nameValue)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("-o tls-credentials and -o tls-name go together: the folder of the "
                                      "certificate and key, and the name they are for"));
    const QString folder = QFile::decodeName(folderValue);
    const QByteArray name(nameValue);
    if (!isPlainName(name))
        return badSetting("tls-name", QString::fromLocal8Bit(nameValue),
                          QStringLiteral("give the shop's name or address: letters, digits, '.', '-' and '_'"));
    if (!QFileInfo(folder).isDir())
        return badSetting("tls-credentials", folder, QStringLiteral("no such folder"));
    const QString base = QFileInfo(folder).absoluteFilePath() + QLatin1Char('/') + QString::fromLatin1(name);
    const QByteArray certificate = QFile::encodeName(base + QStringLiteral(".crt"));
    const QByteArray key = QFile::encodeName(base + QStringLiteral(".key"));
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS)
        return Failure(ExitStatus::Memory, QStringLiteral("no memory for the TLS credentials"));
    // A trial load, so that a missing file or a key that does not fit stops the start with a
    // reason. Only the result is kept; PAPPL is later given the folder and the name.
    const int loaded = gnutls_certificate_set_x509_key_file(credentials, certificate.constData(), key.constData(),
                                                            GNUTLS_X509_FMT_PEM);
    // Freed before the result is looked at, so the failure path needs no cleanup of its own.
    gnutls_certificate_free_credentials(credentials);
    if (loaded < 0)
        return badSetting("tls-name", QString::fromLatin1(name),
                          QStringLiteral("%1.crt and %1.key in %2 are not a certificate and its key: %3")
                              .arg(QString::fromLatin1(name), folder, QString::fromUtf8(gnutls_strerror(loaded))));
    read.credentialsFolder = QFileInfo(folder).absoluteFilePath();
    read.tlsName = name;
    return Done();
}

// Must run after readCredentials, since it asks read whether TLS is set up. One bad line refuses
// the whole file.
Outcome<Done> readUsers(const char *value, PrintAccess &read)
{
    if (!value)
        return Done();
    const QString path = QFile::decodeName(value);
    if (!read.tls())
        return badSetting("print-users", path,
                          QStringLiteral("a secret goes only over TLS: give -o tls-credentials and -o tls-name"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return badSetting("print-users", path, QStringLiteral("cannot read it: %1").arg(file.errorString()));
    // One byte more than the limit is asked for, so a file that is too long shows itself without
    // being read whole: at 1048577 bytes read, it is refused.
    const QByteArray content = file.read(mostUsersFileBytes + 1);
    if (content.size() > mostUsersFileBytes)
        return badSetting("print-users", path, QStringLiteral("longer than %1 bytes").arg(mostUsersFileBytes));
    const QList<QByteArray> lines = content.split('\n');
    for (int number = 1; number <= lines.size(); ++number) {
        const QByteArray line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int colon = line.indexOf(':');
        // Without a colon, left(-1) gives the whole line; the test on colon below refuses it
        // before the name is used.
        const QByteArray name = line.left(colon);
        const QByteArray hash = colon < 0 ? QByteArray() : line.mid(colon + 1);
        const QString where = QStringLiteral("line %1: ").arg(number);
        if (colon < 0 || !isPlainName(name))
            return badSetting("print-users", path,
                              where + QStringLiteral("give NAME:HASH, the name letters, digits, '.', '-' and '_'"));
        if (read.users.contains(name))
            return badSetting("print-users", path,
                              where + QStringLiteral("%1 is given twice").arg(QLatin1String(name)));
        // The prefix alone does not show that this system's crypt can use the hash. Hashing an
        // empty secret with it tries that now, at the cost of one slow hash a user; the result is
        // not compared with anything.
        if (!isSlowHash(hash) || hashed(QByteArray(), hash).isEmpty())
            return badSetting("print-users", path,
                              where
                                  + QStringLiteral("the hash is not a salted slow crypt(3) one (yescrypt, "
                                                   "bcrypt, SHA-crypt: mkpasswd -m yescrypt, openssl passwd -6)"));
        read.users.insert(name, hash);
    }
    // A file of blank lines and comments is refused too. Otherwise applyPrintAccess would find no
    // users and register no check at all.
    if (read.users.isEmpty())
        return badSetting("print-users", path, QStringLiteral("it names no user"));
    return Done();
}

QByteArray peerAddress(http_t *http)
{
    char text[256];
    return QByteArray(httpAddrString(httpGetAddress(http), text, sizeof text));
}

// The reason goes to the log alone; the status is the same 401 a wrong secret gets.
http_status_t refused(pappl_client_t *client, http_t *http, const char *why)
{
    papplLogClient(client, PAPPL_LOGLEVEL_WARN, "Print request from %s refused: %s.", peerAddress(http).constData(),
                   why);
    return HTTP_STATUS_UNAUTHORIZED;
}

// Loopback and the local socket print as before; another machine needs TLS and one of
// the users with its secret.
http_status_t checkPrintAccess(pappl_client_t *client, void *)
{
    http_t *http = papplClientGetHTTP(client);
    if (httpAddrLocalhost(httpGetAddress(http)))
        return HTTP_STATUS_CONTINUE;
    // Asked before the user and secret are looked at, so credentials sent in plain text are not
    // accepted even when they are right.
    if (!httpIsEncrypted(http))
        return HTTP_STATUS_UPGRADE_REQUIRED;
    const QByteArray authorization(httpGetField(http, HTTP_FIELD_AUTHORIZATION));
    // The length is held down before anything is decoded or hashed.
    if (!authorization.startsWith("Basic ") || authorization.size() > mostAuthorizationLength)
        return refused(client, http, "no user and secret given");
    const QByteArray pair = QByteArray::fromBase64(authorization.mid(6).trimmed());
    // Split at the first colon, so a secret may hold colons itself: "ann:a:b" gives the name "ann"
    // and the secret "a:b".
    const int colon = pair.indexOf(':');
    const QByteArray name = pair.left(colon);
    const QByteArray secret = pair.mid(colon + 1);
    const auto user = access.users.constFind(name);
    // A pair with no colon (-1) or with an empty name (0) counts as unknown, whatever the lookup
    // found.
    const bool known = colon > 0 && user != access.users.constEnd();
    // An unknown user costs a hash as well: the time taken does not tell the names.
    const QByteArray &hash = known ? user.value() : access.users.constBegin().value();
    // A crypt(3) hash begins with its own setting, so the stored hash serves as the salt and cost
    // as well as the value to match. A failed hashing gives an empty result, which does not match,
    // because readUsers takes no empty hash.
    const bool matches = sameBytes(hashed(secret, hash), hash);
    if (!known)
        return refused(client, http, "not a user of print-users");
    if (!matches) {
        papplLogClient(client, PAPPL_LOGLEVEL_WARN, "Print request from %s refused: the wrong secret for %s.",
                       peerAddress(http).constData(), name.constData());
        return HTTP_STATUS_UNAUTHORIZED;
    }
    return HTTP_STATUS_CONTINUE;
}

} // namespace

// Credentials come first because print-users is refused without TLS. The result is a separate
// value, so a failure here leaves the settings in force as they were.
Outcome<PrintAccess> printAccessFrom(int optionCount, cups_option_t *options)
{
    PrintAccess read;
    const Outcome<Done> credentials = readCredentials(cupsGetOption("tls-credentials", optionCount, options),
                                                      cupsGetOption("tls-name", optionCount, options), read);
    if (credentials.failed())
        return credentials.failure();
    const Outcome<Done> users = readUsers(cupsGetOption("print-users", optionCount, options), read);
    if (users.failed())
        return users.failure();
    return read;
}

void applyPrintAccess(pappl_system_t *system, const PrintAccess &given)
{
    // Stored before the callback is registered, so the callback finds its users in place.
    access = given;
    if (access.tls())
        papplSystemSetTLSCredentials(system, QFile::encodeName(access.credentialsFolder).constData(),
                                     access.tlsName.constData());
    // The callback is registered only when there are users. checkPrintAccess relies on this: for
    // an unknown name it takes the hash of the first user, which must exist.
    if (!access.users.isEmpty())
        papplSystemSetPrintAuthCallback(system, checkPrintAccess, nullptr);
}

} // namespace velkora
