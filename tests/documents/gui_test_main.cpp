#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>

// Documents draw text, so the fonts need a GUI application; no window opens.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
