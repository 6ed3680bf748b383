// --listen read in the process: the address and port each form gives, and the forms
// that give none.

#include "caseName.h"
#include "listenAddress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AddressCase
{
    const char *value;
    bool valid;
    const char *host;
    quint16 port;
};

void PrintTo(const AddressCase &c, std::ostream *out)
{
    *out << '"' << c.value << '"';
}

class ListenAddress : public testing::TestWithParam<AddressCase>
{
};

TEST_P(ListenAddress, IsReadOrRefused)
{
    const AddressCase &c = GetParam();
    const velkora::Outcome<velkora::ListenAddress> read = velkora::listenAddress(QString::fromUtf8(c.value));
    ASSERT_EQ(!read.failed(), c.valid);
    if (!c.valid) {
        EXPECT_EQ(read.failure().status(), velkora::ExitStatus::Usage);
        EXPECT_EQ(read.failure().message().toStdString(),
                  "give HOST:PORT with an IP address for HOST, such as 127.0.0.1:9100");
        return;
    }
    EXPECT_EQ(read.value().host, QHostAddress(QString::fromUtf8(c.host))) << read.value().host.toString().toStdString();
    EXPECT_EQ(read.value().port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ListenAddress,
    testing::Values(AddressCase{"127.0.0.1:9100", true, "127.0.0.1", 9100},
                    AddressCase{"9100", true, "127.0.0.1", 9100}, AddressCase{"0", true, "127.0.0.1", 0},
                    AddressCase{"localhost:9101", true, "127.0.0.1", 9101},
                    AddressCase{"0.0.0.0:9100", true, "0.0.0.0", 9100}, AddressCase{"[::1]:9100", true, "::1", 9100},
                    AddressCase{"[::]:65535", true, "::", 65535}, AddressCase{"127.0.0.1:65536", false, "", 0},
                    AddressCase{"127.0.0.1:", false, "", 0}, AddressCase{"127.0.0.1:-1", false, "", 0},
                    AddressCase{":9100", false, "", 0}, AddressCase{"printer:9100", false, "", 0},
                    AddressCase{"127.0.0.1:port", false, "", 0}, AddressCase{"", false, "", 0}),
    [](const testing::TestParamInfo<AddressCase> &info) { return caseName(info.param.value); });

} // namespace
