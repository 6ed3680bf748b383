// The one filling of the system's socket address, which serve listens on: IPv4 and IPv6,
// a scope given as an interface's index or its name, read back as the toolkit reads it.

#include "sockets.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <ostream>

using namespace velkora;

namespace {

struct AddressCase
{
    const char *name;
    const char *address;
    int length;
    // The scope index the address carries; -1 for none of IPv4.
    long scope;
};

std::ostream &operator<<(std::ostream &out, const AddressCase &addressCase)
{
    return out << addressCase.name;
}

const AddressCase addressCases[] = {
    {"Loopback", "127.0.0.1", int(sizeof(sockaddr_in)), -1},
    {"AnyFour", "0.0.0.0", int(sizeof(sockaddr_in)), -1},
    {"LoopbackSix", "::1", int(sizeof(sockaddr_in6)), 0},
    {"ScopeByIndex", "fe80::1%7", int(sizeof(sockaddr_in6)), 7},
    {"ScopeByName", "fe80::1%lo", int(sizeof(sockaddr_in6)), long(if_nametoindex("lo"))},
};

class SocketAddress : public testing::TestWithParam<AddressCase>
{
};

TEST_P(SocketAddress, IsFilledOnceAsTheToolkitReadsIt)
{
    const AddressCase &addressCase = GetParam();
    const QHostAddress address(QString::fromLatin1(addressCase.address));
    ASSERT_FALSE(address.isNull());
    sockaddr_storage storage;
    ASSERT_EQ(socketAddress(address, 9100, storage), addressCase.length);
    const QHostAddress read(reinterpret_cast<const sockaddr *>(&storage));
    EXPECT_TRUE(read.isEqual(address, QHostAddress::StrictConversion)) << read.toString().toStdString();
    if (addressCase.scope < 0) {
        EXPECT_EQ(storage.ss_family, AF_INET);
        EXPECT_EQ(ntohs(reinterpret_cast<const sockaddr_in *>(&storage)->sin_port), 9100);
    } else {
        const auto *six = reinterpret_cast<const sockaddr_in6 *>(&storage);
        EXPECT_EQ(storage.ss_family, AF_INET6);
        EXPECT_EQ(ntohs(six->sin6_port), 9100);
        EXPECT_EQ(long(six->sin6_scope_id), addressCase.scope);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, SocketAddress, testing::ValuesIn(addressCases),
                         [](const testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });

} // namespace
