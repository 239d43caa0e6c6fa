#include "common/periodo.h"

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
