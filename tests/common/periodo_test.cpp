#include "common/periodo.h"
#include "startup/app.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace kv;

TEST(DataNaTela, DiaGuardadoComoSeMostra) {
    struct Caso {
        const char* guardado;
        const char* tela;
    };
    for (const Caso& c :
         {Caso{"2026-03-01", "01/03/2026"}, Caso{"2024-02-29", "29/02/2024"},
          Caso{"2026-03-10 09:30:00", "10/03/2026"},
          Caso{"2026-03-10T09:30:00-03:00", "10/03/2026"},
          // No such day, a partial or longer number, another form: no day.
          Caso{"2026-02-31", ""}, Caso{"2025-02-29", ""}, Caso{"2026-13-01", ""},
          Caso{"0000-01-01", ""}, Caso{"+026-03-10", ""}, Caso{"2026-03-1", ""},
          Caso{"2026-03-100", ""}, Caso{"2026/03/10", ""}, Caso{"01/03/2026", ""}, Caso{"", ""}}) {
        SCOPED_TRACE(c.guardado);
        const QString guardado = QString::fromLatin1(c.guardado);
        EXPECT_EQ(dataNaTela(guardado), QString::fromLatin1(c.tela));
        // A caller that shows what is stored when it holds no day.
        EXPECT_EQ(dataNaTela(guardado, guardado), *c.tela ? QString::fromLatin1(c.tela) : guardado);
    }
}

TEST(DataNaTela, DataComoSeMostra) {
    EXPECT_EQ(dataNaTela(QDate(2026, 3, 1)), QStringLiteral("01/03/2026"));
    EXPECT_EQ(dataNaTela(QDate()), QString());
}

// Each box is read in any form a typed date takes; a box without a date refuses the period,
// says so once and empties the first box for the date again.
TEST(PeriodoDigitado, ReadsBothBoxesOrAsksForTheDateAgain) {
    const struct {
        const char* de;
        const char* ate;
        QDate inicio; // invalid: refused
        QDate fim;
    } casos[] = {
        {"01/03/2026", "31/03/2026", QDate(2026, 3, 1), QDate(2026, 3, 31)},
        {"010326", "10/03/26", QDate(2026, 3, 1), QDate(2026, 3, 10)},
        {"01032026", "01032026", QDate(2026, 3, 1), QDate(2026, 3, 1)},
        {"", "10/03/2026", {}, {}},
        {"01/03/2026", "31/02/2026", {}, {}},
        {"1/3/2026", "10/03/2026", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " a " + c.ate);
        test::ScriptedDialogs dialogos;
        QLineEdit de(QString::fromLatin1(c.de)), ate(QString::fromLatin1(c.ate));
        QDate inicio, fim;
        const bool lido = periodoDigitado(dialogos, de, ate, inicio, fim);
        EXPECT_EQ(lido, c.inicio.isValid());
        if (lido) {
            EXPECT_EQ(inicio, c.inicio);
            EXPECT_EQ(fim, c.fim);
            EXPECT_TRUE(dialogos.messages.isEmpty());
            EXPECT_EQ(de.text(), QString::fromLatin1(c.de)) << "the boxes keep what was typed";
            continue;
        }
        ASSERT_EQ(dialogos.messages.size(), 1);
        EXPECT_EQ(dialogos.messages[0].text, QStringLiteral("Digite uma data!"));
        EXPECT_EQ(dialogos.messages[0].title, QString::fromLatin1(kTituloPellaro));
        EXPECT_EQ(dialogos.messages[0].icon, Dialogs::Icon::Warning);
        EXPECT_TRUE(de.text().isEmpty());
        EXPECT_EQ(ate.text(), QString::fromLatin1(c.ate));
    }
}
