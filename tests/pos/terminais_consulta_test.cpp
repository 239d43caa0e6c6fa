#include "pos/carga_pdv.h"
#include "pos/catalogo_teste.h"
#include "pos/terminais_consulta.h"

using namespace kv;
using namespace kv::test;

namespace {

class TerminaisTest : public LojaTeste {
protected:
    void SetUp() override {
        LojaTeste::SetUp();
        // Spaces and a small letter on purpose: " s " has to count as on, or the tests that expect
        // a file would find none.
        item(45, QStringLiteral(" s "));
        // Prices are in ten-thousandths. The 1 before 349900 makes that price replace 399000, so
        // the files show 34,99 and not 39,90.
        inserirProduto(db(), {"000000000123",
                              "4",
                              "QUEIJO MUSSARELA",
                              "KG",
                              "1",
                              399000,
                              1.0,
                              {},
                              {},
                              0,
                              1,
                              349900,
                              {},
                              {},
                              0});
        // The 0 before 99000 leaves that price out, so 125000 is written as 12,50. The spaces
        // around the description must be trimmed before it is padded.
        inserirProduto(db(), {"200000000002",
                              "0",
                              "  LEITE  ",
                              "LT",
                              "1",
                              125000,
                              1.0,
                              {},
                              {},
                              0,
                              0,
                              99000,
                              {},
                              {},
                              0});
        // The description has 27 characters and is cut to 20, which leaves "DESCRICAO COM VINTE "
        // with its last space. 12345000 gives 1234,50, written without a thousands separator.
        inserirProduto(db(), {"300000000003",
                              "7",
                              "DESCRICAO COM VINTE E CINCO",
                              "UN",
                              "1",
                              12345000,
                              1.0,
                              {},
                              {},
                              0,
                              0,
                              0,
                              {},
                              {},
                              0});
        // The folders must be there before the load, which reports a missing one instead of
        // creating it, as the "pasta ausente" case shows.
        QDir().mkpath(c("GERTEC"));
        QDir().mkpath(c("SWEDA"));
    }

    // Writes a set-up file into the data folder where the load looks for it, replacing the text a
    // former case left there.
    void configurar(const char* arquivo, const QByteArray& conteudo) {
        gravar(c(QStringLiteral("TORVALE/DADOS/") + arquivo), conteudo);
    }
};

// The 12-digit code and its check digit make the first field, "000000000123" and "4" giving
// "0000000001234". The description fills 20 places, the price has a decimal comma, and the closing
// bars bring the line to 14 fields.
const QByteArray kGertec = arquivo({
    "0000000001234|QUEIJO MUSSARELA    |34,99|||||||||||",
    "2000000000020|LEITE               |12,50|||||||||||",
    "3000000000037|DESCRICAO COM VINTE |1234,50|||||||||||",
});
// No separators here, so the widths are the format: 13 for the code, 20 for the description and 12
// for the price in cents, 45 in all. 34,99 becomes 000000003499.
const QByteArray kSweda = arquivo({
    "0000000001234QUEIJO MUSSARELA    000000003499",
    "2000000000020LEITE               000000001250",
    "3000000000037DESCRICAO COM VINTE 000000123450",
});

TEST_F(TerminaisTest, BothKindsAreWrittenFromTheLoad) {
    configurar("TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
    // "01" switches it on too, and the folder is found whatever its letter case.
    configurar("TERMCONS_SWEDA.TXT", "01\r\nc:\\sweda\\precos.txt\r\n");
    // The second path is typed in small letters: the existing SWEDA folder is used, while the new
    // file keeps the name as typed, precos.txt.
    const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu);
    ASSERT_TRUE(r.concluida) << r.falha.toStdString();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(ler(c("GERTEC/PRODUTOS.TXT")), kGertec);
    EXPECT_EQ(ler(c("SWEDA/precos.txt")), kSweda);
}

TEST_F(TerminaisTest, ASetUpThatStopsAKindLeavesTheOtherAndTheLoad) {
    struct Caso {
        const char* nome;
        QByteArray sweda; // empty: no set-up file
        const char* mensagem;
        Dialogs::Icon icone;
    };
    const Caso casos[] = {
        {"sem configuração",
         {},
         "Precisa configurar o caminho para o terminal de consulta Sweda",
         Dialogs::Icon::None},
        {"pasta ausente", "1\r\nC:\\NAOEXISTE\\PRECOS.TXT\r\n",
         "ATENÇÃO, PARECE QUE NÃO EXISTE O CAMINHO PARA CRIAR O ARQUIVO DO TERMINAL DE CONSULTAS "
         "SWEDA. VERIFIQUE.",
         Dialogs::Icon::Critical},
        {"desligado", "0\r\nC:\\SWEDA\\PRECOS.TXT\r\n", nullptr, Dialogs::Icon::None},
        {"linha 1 em branco", "\r\nC:\\SWEDA\\PRECOS.TXT\r\n", nullptr, Dialogs::Icon::None},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        configurar("TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
        // Removed so that the case without a set-up file doesn't find one, and so that the other
        // kind's output below was written by this case's load.
        QFile::remove(c("TORVALE/DADOS/TERMCONS_SWEDA.TXT"));
        QFile::remove(c("GERTEC/PRODUTOS.TXT"));
        if (!caso.sweda.isEmpty()) configurar("TERMCONS_SWEDA.TXT", caso.sweda);

        for (ModoCarga modo : {ModoCarga::Menu, ModoCarga::Timer}) {
            store.dialogs().clear();
            const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), modo);
            EXPECT_TRUE(r.concluida);
            EXPECT_EQ(ler(c("GERTEC/PRODUTOS.TXT")), kGertec);
            EXPECT_FALSE(QFile::exists(c("SWEDA/PRECOS.TXT")));
            // The result carries the message in both modes; what the mode changes is whether a box
            // shows it, as the last check of the loop tells.
            if (caso.mensagem) {
                ASSERT_EQ(r.mensagens.size(), 1);
                EXPECT_EQ(r.mensagens[0].text.toStdString(), caso.mensagem);
                EXPECT_EQ(r.mensagens[0].title, "Pellaro Sistemas");
                EXPECT_EQ(r.mensagens[0].icon, caso.icone);
            } else {
                EXPECT_TRUE(r.mensagens.isEmpty());
            }
            // A timer load never waits on a box.
            EXPECT_EQ(store.dialogs().messages.size(),
                      modo == ModoCarga::Menu ? r.mensagens.size() : 0);
        }
    }
}

// A terminal file that cannot be written (its name is a folder's) is told and left out, from
// the menu and from the timer: the checkouts' load and the other terminal's file go through.
TEST_F(TerminaisTest, ATerminalFileThatCannotBeWrittenIsToldAndTheLoadGoesOn) {
    // A folder that bears the output file's name can't be opened for writing, which makes the
    // failure certain without touching permissions.
    QDir().mkpath(c("GERTEC/PRODUTOS.TXT"));
    configurar("TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
    configurar("TERMCONS_SWEDA.TXT", "1\r\nC:\\SWEDA\\PRECOS.TXT\r\n");
    for (ModoCarga modo : {ModoCarga::Menu, ModoCarga::Timer}) {
        SCOPED_TRACE(modo == ModoCarga::Menu ? "menu" : "timer");
        store.dialogs().clear();
        QFile::remove(c("SWEDA/PRECOS.TXT"));
        QFile::remove(c("TORVALE/DADOS/BASEPDV.TXT"));
        // The load leaves METODO at 2, so it is set back to 1 and both output files are removed;
        // otherwise the timer pass could succeed on what the menu pass left behind.
        db().exec("UPDATE PRODUTOS SET METODO = 1");
        const ResultadoCarga r = CARGA_AUTOMATICA_TORVALE_PDV(app(), modo);
        ASSERT_TRUE(r.concluida) << r.falha.toStdString();
        EXPECT_EQ(r.produtos, 3);
        EXPECT_TRUE(QFileInfo(c("TORVALE/DADOS/BASEPDV.TXT")).isFile());
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 2"), 3);
        EXPECT_EQ(ler(c("SWEDA/PRECOS.TXT")), kSweda);
        EXPECT_TRUE(QFileInfo(c("GERTEC/PRODUTOS.TXT")).isDir());
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_TRUE(r.mensagens[0].text.startsWith("Ocorreu o erro: Não foi possível gravar o "
                                                   "arquivo "))
            << r.mensagens[0].text.toStdString();
        EXPECT_TRUE(r.mensagens[0].text.contains("PRODUTOS.TXT"));
        EXPECT_EQ(r.mensagens[0].icon, Dialogs::Icon::Critical);
        EXPECT_EQ(store.dialogs().messages.size(), modo == ModoCarga::Menu ? 1 : 0);
    }
}

// A bar in a description would end its field: the terminal would read the price from the
// description's rest. Every line keeps its fields, the price in the third.
TEST_F(TerminaisTest, ABarInADescriptionKeepsTheGertecFields) {
    // Each bar becomes one slash, so the length stays the same: "SABAO | BARRA" has 13 characters
    // and gets 7 spaces. In the third description the bar is character 25, past the cut at 20.
    const struct {
        const char* codigo;
        const char* digito;
        const char* descricao;
        const char* campo;
    } casos[] = {{"400000000004", "1", "SABAO | BARRA", "SABAO / BARRA       "},
                 {"500000000005", "9", "|LIMPA||TUDO|", "/LIMPA//TUDO/       "},
                 {"600000000006", "2", "DETERGENTE NEUTRO 500ML |", "DETERGENTE NEUTRO 50"}};
    for (const auto& caso : casos)
        inserirProduto(db(), {caso.codigo,
                              caso.digito,
                              caso.descricao,
                              "UN",
                              "1",
                              25000,
                              1.0,
                              {},
                              {},
                              0,
                              0,
                              0,
                              {},
                              {},
                              0});
    configurar("TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
    configurar("TERMCONS_SWEDA.TXT", "0\r\n");
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    const QList<QByteArray> linhas = ler(c("GERTEC/PRODUTOS.TXT")).split('\n');
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const QByteArray codigo = QByteArray(caso.codigo) + caso.digito;
        // Stays empty when no line starts with the code, so the comparison below fails instead of
        // passing unseen. Splitting at LF leaves the CR at the end of the line, and chopped(1)
        // removes it.
        QByteArray linha;
        for (const QByteArray& l : linhas)
            if (l.startsWith(codigo)) linha = l.chopped(1);
        EXPECT_EQ(linha.toStdString(),
                  (codigo + '|' + caso.campo + "|2,50|||||||||||").toStdString());
        const QList<QByteArray> campos = linha.split('|');
        ASSERT_EQ(campos.size(), 14);
        EXPECT_EQ(campos[2], "2,50");
    }
}

// There is no set-up file for the second kind here, which in menu mode would bring up a message if
// item 45 were on. The empty dialog list shows that "N" stops that check as well as the writing.
TEST_F(TerminaisTest, Item45OffWritesNoTerminalFile) {
    item(45, QStringLiteral("N"));
    configurar("TERMCONS_GERTEC.TXT", "1\r\nC:\\GERTEC\\PRODUTOS.TXT\r\n");
    ASSERT_TRUE(CARGA_AUTOMATICA_TORVALE_PDV(app(), ModoCarga::Menu).concluida);
    EXPECT_FALSE(QFile::exists(c("GERTEC/PRODUTOS.TXT")));
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

} // namespace
