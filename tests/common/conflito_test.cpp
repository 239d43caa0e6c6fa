#include "common/conflito.h"

#include "platform/db.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <optional>

using namespace kv;

// A checked save's three endings: stored; refused because another machine changed the rows
// (said so, then read again); failed (the error with the caller's icon, nothing read again).
TEST(GravarConferido, SaysWhatBecameOfTheSave) {
    struct Caso {
        const char* nome;
        std::optional<bool> gravou; // nothing: the save throws
        Dialogs::Icon iconeErro;
        bool esperado;
        const char* mensagem;
        Dialogs::Icon icone;
        bool releu;
    };
    const QString outra = mensagemOutraMaquina();
    const Caso casos[] = {
        {"stored", true, Dialogs::Icon::Warning, true, "", Dialogs::Icon::None, false},
        {"refused", false, Dialogs::Icon::Critical, false, "", Dialogs::Icon::Warning, true},
        {"failed", std::nullopt, Dialogs::Icon::Warning, false, "Ocorreu o erro: disco cheio",
         Dialogs::Icon::Warning, false},
        {"failed, critical", std::nullopt, Dialogs::Icon::Critical, false,
         "Ocorreu o erro: disco cheio", Dialogs::Icon::Critical, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::ScriptedDialogs dialogos;
        bool releu = false;
        const bool gravado = gravarConferido(
            dialogos, QStringLiteral("Titulo"),
            [&c] {
                if (!c.gravou) throw DbError(QStringLiteral("disco cheio"));
                return *c.gravou;
            },
            [&releu] { releu = true; }, c.iconeErro);
        EXPECT_EQ(gravado, c.esperado);
        EXPECT_EQ(releu, c.releu);
        if (c.icone == Dialogs::Icon::None) {
            EXPECT_TRUE(dialogos.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos.messages.size(), 1);
        const Dialogs::Message& m = dialogos.messages.front();
        EXPECT_EQ(m.text, *c.mensagem ? QString::fromUtf8(c.mensagem) : outra);
        EXPECT_EQ(m.title, QStringLiteral("Titulo"));
        EXPECT_EQ(m.icon, c.icone);
    }
}
