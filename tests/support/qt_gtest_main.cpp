#include "platform/aplicacao.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without a display: list before Qt starts.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // The windows open on a screen of a store's machine, not on the offscreen platform's own
    // 800 × 800 one; a run that names a screen keeps it.
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty() || plataforma == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KAVRON_TELA_DOS_TESTES);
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
