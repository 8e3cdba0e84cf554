// Not a test: the QApplication every window-kit test needs, on Qt's offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class KitApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[20] = "tarnel_kit_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new KitApplicationEnvironment);

} // namespace
