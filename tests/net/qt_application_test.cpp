// Not a test: sets up what every test of this program needs. The Qt transport runs a local event
// loop, which needs a QCoreApplication, and libcurl must be initialised once.
#include "net/web_fetch.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WebRequestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        application_ = std::make_unique<QCoreApplication>(argc_, argv_);
        init_web_requests();
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "tarnel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new WebRequestEnvironment);

} // namespace
