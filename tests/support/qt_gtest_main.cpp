#include "platform/aplicacao.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without a display: list before Qt starts.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kv::Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAVRON"));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // An error that escapes a handler fails the test that caused it; a test of the program's
    // guard sets that guard for itself.
    app.definirGuarda([](QObject* receptor, const QString& erro) {
        ADD_FAILURE() << "exception escaped an event handler of "
                      << (receptor ? receptor->objectName().toStdString() : std::string("?"))
                      << ": " << erro.toStdString();
    });
    return RUN_ALL_TESTS();
}
