#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

// Read by the leak checker of sanitizer builds: the offscreen platform's screen is
// never freed, and only a full stack shows that it is the platform's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// Text is drawn with the toolkit's fonts, which need a GUI application, not a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
