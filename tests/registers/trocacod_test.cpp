#include "common/conflito.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "registers/loja_registros.h"
#include "registers/troca_codigo.h"
#include "registers/trocacod.h"
#include "startup/utilities.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace kv;
using kv::test::abrirJanela;
using kv::test::digitarNaCelula;
using kv::test::OutraMaquina;

namespace {

const QString kAntigo = QStringLiteral("000000000123");
const QString kNovo = QStringLiteral("000000004567");
const QString kOutro = QStringLiteral("000000000999"); // a product the change leaves alone

QString dig(const QString& codigo) {
    return digito_ean13(codigo);
}
QString semZeros(const QString& codigo) {
    QString t = codigo;
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

class TrocacodTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        produto(kAntigo, "ARROZ");
        produto(kOutro, "FEIJAO");
        ASSERT_TRUE(diario_.openShared(store.data(QStringLiteral("PROD_MOVIMENTACAO.MDB"))));
        app().windows().add(QStringLiteral("trocacod"),
                            [this] { return new trocacod(app(), processos); });
        janelas = {QStringLiteral("trocacod")};
    }

    void produto(const QString& codigo, const char* descricao, const char* tabela = "PRODUTOS") {
        db().exec(QStringLiteral("INSERT INTO %1 (COD_PRODUTO, DIGITO, DESCRICAO, METODO) "
                                 "VALUES (?, ?, ?, 1)")
                      .arg(QLatin1String(tabela)),
                  {codigo, dig(codigo), QString::fromLatin1(descricao)});
    }

    Database& banco(const ColunaCodigo& c) { return c.diario ? diario_ : db(); }

    // Every listed column the store has; the quotation tables get theirs as the quotation
    // windows will add them.
    std::vector<ColunaCodigo> colunas() {
        for (const char* t : {"COTACAOPROD", "COTACAO"})
            if (!db().columnExists(QLatin1String(t), QStringLiteral("CODIGO")))
                db().addColumn(QLatin1String(t), QStringLiteral("CODIGO"), QStringLiteral("TEXT"));
        std::vector<ColunaCodigo> r;
        for (const ColunaCodigo& c : colunasCodigo())
            if (banco(c).columnExists(QLatin1String(c.tabela), QLatin1String(c.coluna)))
                r.push_back(c);
        return r;
    }

    // The spellings of a product's code in a column of that form.
    static QStringList grafias(const ColunaCodigo& c, const QString& codigo) {
        const QString v = c.forma == FormaCodigo::Codigo ? codigo : codigo + dig(codigo);
        return {v, semZeros(v)};
    }

    // Rows under the old code in both spellings and one of the untouched product, in every
    // listed column; tables whose rows need more than the code get what they need.
    void preencher() {
        int n = 0;
        for (const ColunaCodigo& c : colunas()) {
            for (const QString& codigo : {kAntigo, kOutro})
                for (const QString& v : grafias(c, codigo)) {
                    if (codigo == kOutro && v != grafias(c, codigo).first()) continue;
                    QStringList nomes{QString::fromLatin1(c.coluna)};
                    QVariantList valores{v};
                    const QString tabela = QString::fromLatin1(c.tabela);
                    if (c.digito) {
                        nomes << QString::fromLatin1(c.digito);
                        valores << QStringLiteral("x");
                    }
                    if (tabela == QLatin1String("COPIANF")) {
                        nomes << "CGCFORNECEDOR"
                              << "NNOTA"
                              << "SEQUENCIA";
                        valores << "1"
                                << "1" << ++n;
                    } else if (tabela == QLatin1String("DESEMPENHO")) {
                        nomes << "DATA";
                        valores << QStringLiteral("2026-01-%1")
                                       .arg(++n % 28 + 1, 2, 10, QLatin1Char('0'));
                    } else if (tabela == QLatin1String("ALTERADO") &&
                               v != grafias(c, codigo).first()) {
                        continue; // one row per product
                    }
                    QStringList marcas;
                    for (int i = 0; i < nomes.size(); ++i)
                        marcas << QStringLiteral("?");
                    banco(c).exec(
                        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(tabela), nomes.join(", "), marcas.join(", ")),
                        valores);
                }
        }
    }

    // What each listed column holds, sorted, with its check-digit column.
    std::map<std::string, QStringList> conteudo() {
        std::map<std::string, QStringList> r;
        for (const ColunaCodigo& c : colunas()) {
            const QString sel = c.digito ? QStringLiteral("%1, %2").arg(QLatin1String(c.coluna),
                                                                        QLatin1String(c.digito))
                                         : QString::fromLatin1(c.coluna);
            QStringList l = test::linhasDaConsulta(
                banco(c), QStringLiteral("SELECT %1 FROM %2").arg(sel, quoteIdentifier(c.tabela)));
            l.sort();
            r[std::string(c.tabela) + "." + c.coluna] = l;
        }
        r["PRODUTOS"] = test::linhasDaConsulta(
            db(),
            "SELECT COD_PRODUTO, DIGITO, DESCRICAO, METODO FROM PRODUTOS ORDER BY COD_PRODUTO");
        return r;
    }

    Troca troca(const QString& anterior, const QString& novo, const char* descricao = "ARROZ") {
        return {anterior, novo, dig(novo), QString::fromLatin1(descricao),
                db().scalar("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?", {anterior})
                    .toString()};
    }

    trocacod* abrir() { return mostrar<trocacod>(QStringLiteral("trocacod")); }
    // The grid row showing this description.
    static int linhaDe(trocacod* w, const char* descricao) {
        const QStringList d = test::colunaDaGrade(*w->grid1, 4);
        return static_cast<int>(d.indexOf(QString::fromLatin1(descricao))) + 1;
    }

    Database diario_;
};

// ---- the list of code columns -----------------------------------------------------------------

TEST_F(TrocacodTest, EveryCodeNamedColumnIsChangedOrExcluded) {
    static const QRegularExpression nome(QStringLiteral("COD|PRODUTO|CODIGO"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto listada = [](const QString& t, const QString& c) {
        for (const ColunaCodigo& l : colunasCodigo())
            if (t.compare(QLatin1String(l.tabela), Qt::CaseInsensitive) == 0 &&
                c.compare(QLatin1String(l.coluna), Qt::CaseInsensitive) == 0)
                return true;
        for (const ColunaExcluida& l : colunasExcluidas())
            if (t.compare(QLatin1String(l.tabela), Qt::CaseInsensitive) == 0 &&
                c.compare(QLatin1String(l.coluna), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(l.motivo).size() > 0;
        return false;
    };
    int vistas = 0;
    for (Database* b : {&db(), &diario_})
        for (const QString& t : b->tables())
            for (const QString& c : b->columns(t))
                if (nome.match(c).hasMatch()) {
                    ++vistas;
                    EXPECT_TRUE(listada(t, c))
                        << t.toStdString() << "." << c.toStdString()
                        << ": list it in colunasCodigo() or colunasExcluidas()";
                }
    EXPECT_GT(vistas, 20);
}

TEST_F(TrocacodTest, EveryUpdateOfTheChangeReadsAnIndex) {
    for (const ColunaCodigo& c : colunas()) {
        // The quotation tables' code column and its index come with the quotation windows.
        if (QByteArray(c.tabela).startsWith("COTACAO")) continue;
        // An index on their code would take over the look-ups their owners' plans pin; the
        // tables are small (supplier item links, floor transfers).
        if (QByteArray(c.tabela) == "CODIGODOFORNECEDOR" || QByteArray(c.tabela) == "DEPOSITOSALAO")
            continue;
        const QString col = quoteIdentifier(c.coluna);
        const PlanoConsulta p = banco(c).plano(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(quoteIdentifier(c.tabela), col),
            {kNovo, kAntigo});
        EXPECT_FALSE(p.indices.isEmpty()) << c.tabela << "." << c.coluna << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << c.tabela << "." << c.coluna << p.texto.toStdString();
    }
}

// ---- the change ------------------------------------------------------------------------------

TEST_F(TrocacodTest, ChangesTheCodeInEveryTableInItsForm) {
    preencher();
    // A deleted product's leftovers under the new code are not taken over.
    db().exec("INSERT INTO ALTERADO (CODIGO, DESCRICAO) VALUES (?, 'VELHO')", {kNovo});
    db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, DESCRICAO) VALUES (?, 'VELHO')", {kNovo});
    std::map<std::string, QStringList> esperado = conteudo();
    for (const ColunaCodigo& c : colunas()) {
        QStringList& l = esperado[std::string(c.tabela) + "." + c.coluna];
        const QStringList de = grafias(c, kAntigo), para = grafias(c, kNovo);
        for (QString& linha : l) {
            QStringList campos = linha.split('|');
            const qsizetype g = de.indexOf(campos[0]);
            if (g < 0) continue;
            campos[0] = para[g];
            if (c.digito) campos[1] = dig(kNovo);
            linha = campos.join('|');
        }
        l.sort();
    }
    esperado["ALTERADO.CODIGO"].removeOne(kNovo);
    esperado["TODOSOSPRECOS.CODIGO"].removeOne(kNovo);
    esperado["PRODUTOS"] =
        QStringList{QStringLiteral("%1|%2|ARROZ TIPO 1|2").arg(kNovo, dig(kNovo)),
                    QStringLiteral("%1|%2|FEIJAO|1").arg(kOutro, dig(kOutro))};
    std::sort(esperado["PRODUTOS"].begin(), esperado["PRODUTOS"].end());

    const ResultadoFicha r = trocarCodigos(app(), {troca(kAntigo, kNovo, "ARROZ TIPO 1")});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const std::map<std::string, QStringList> depois = conteudo();
    for (const auto& [coluna, linhas] : esperado)
        EXPECT_EQ(depois.at(coluna), linhas) << coluna;
    EXPECT_TRUE(test::textosAuditoria(store).contains(
        QStringLiteral("TROCA DE CODIGO %1 -> %2").arg(kAntigo, kNovo)));
}

TEST_F(TrocacodTest, AFailureMidwayLeavesEveryTableAndTheAuditAsTheyWere) {
    preencher();
    const std::map<std::string, QStringList> antes = conteudo();
    // A main table halfway through, and the journal, written last through its attachment.
    for (Database* b : {&db(), &diario_}) {
        const QString tabela = b == &db() ? "NFISCALTRANSFERENCIA" : "MOVIMENTACAO";
        test::recusar(*b, tabela, "UPDATE", "disco cheio");
        const ResultadoFicha r = trocarCodigos(app(), {troca(kAntigo, kNovo)});
        test::permitir(*b, tabela);
        EXPECT_FALSE(r.ok) << tabela.toStdString();
        EXPECT_TRUE(r.mensagem.startsWith("Ocorreu o erro: ")) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains("disco cheio")) << r.mensagem.toStdString();
        EXPECT_EQ(conteudo(), antes) << tabela.toStdString();
        EXPECT_TRUE(test::textosAuditoria(store).isEmpty()) << tabela.toStdString();
    }
}

TEST_F(TrocacodTest, RefusesACodeHeldOrTakenTwiceAndWritesNothing) {
    produto(QStringLiteral("000000000777"), "INATIVO", "PRODUTOS_INATIVOS");
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES ('888', '', 'CURTO')");
    struct Caso {
        const char* nome;
        std::vector<Troca> trocas;
        const char* mensagem;
        int nivel = 2;
    };
    const std::vector<Caso> casos{
        {"held by an active product", {troca(kAntigo, kOutro)}, kCodigoJaExiste},
        {"held by a deactivated product", {troca(kAntigo, "000000000777")}, kCodigoJaExiste},
        {"held in the other spelling", {troca(kAntigo, "000000000888")}, kCodigoJaExiste},
        {"two products, one new code",
         {troca(kAntigo, kNovo), troca(kOutro, kNovo, "FEIJAO")},
         kCodigoJaExiste},
        {"a swap", {troca(kAntigo, kOutro), troca(kOutro, kAntigo, "FEIJAO")}, kCodigoJaExiste},
        {"not twelve digits", {troca(kAntigo, "12A")}, kCodigoInvalido},
        {"all zeros", {troca(kAntigo, "000000000000")}, kCodigoInvalido},
        {"no right to save", {troca(kAntigo, kNovo)}, kSemPermissaoFicha, 0},
    };
    const std::map<std::string, QStringList> antes = conteudo();
    for (const Caso& c : casos) {
        app().state.nivel_operador = c.nivel;
        const ResultadoFicha r = trocarCodigos(app(), c.trocas);
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(conteudo(), antes) << c.nome;
    }
    EXPECT_TRUE(test::textosAuditoria(store).isEmpty());
}

TEST_F(TrocacodTest, AProductChangedOrGoneSinceTheListWasReadRefusesTheBatch) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    struct Caso {
        const char* nome;
        const char* outra; // what the other machine writes after the list was read
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {"takes the new code",
         "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, METODO) "
         "VALUES ('000000004567', '', 'DA OUTRA', 1)",
         QString::fromUtf8(kCodigoJaExiste)},
        {"renames the product",
         "UPDATE PRODUTOS SET DESCRICAO = 'ARROZ DA OUTRA' "
         "WHERE COD_PRODUTO = '000000000123'",
         mensagemOutraMaquina()},
        {"gives the product another code",
         "UPDATE PRODUTOS SET COD_PRODUTO = '000000000321' WHERE COD_PRODUTO = '000000000123'",
         mensagemOutraMaquina()},
        {"deactivates the product", "DELETE FROM PRODUTOS WHERE COD_PRODUTO = '000000000123'",
         mensagemOutraMaquina()},
    };
    for (const Caso& c : casos) {
        db().exec("DELETE FROM PRODUTOS");
        produto(kAntigo, "ARROZ");
        produto(kOutro, "FEIJAO");
        trocacod* w = abrir();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(editar(w->grid1, linhaDe(w, "ARROZ"), 2, "4567")) << c.nome;
        ASSERT_TRUE(editar(w->grid1, linhaDe(w, "FEIJAO"), 4, "FEIJAO PRETO")) << c.nome;
        outra.app.mercado().exec(QString::fromLatin1(c.outra));
        const QStringList guardados = test::linhasDaConsulta(
            db(), "SELECT COD_PRODUTO, DESCRICAO, METODO FROM PRODUTOS ORDER BY COD_PRODUTO");
        store.dialogs().clear();
        w->Command1->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{c.mensagem}) << c.nome;
        // Neither product changed, FEIJAO included: the batch is one.
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DESCRICAO, METODO FROM "
                                               "PRODUTOS ORDER BY COD_PRODUTO"),
                  guardados)
            << c.nome;
        EXPECT_TRUE(test::textosAuditoria(store).isEmpty()) << c.nome;
        if (c.mensagem == mensagemOutraMaquina()) {
            // Read again: the list shows the products as stored now, nothing marked.
            EXPECT_EQ(test::colunaDaGrade(*w->grid1, 1), QStringList(w->grid1->maxRows(), "0"))
                << c.nome;
            EXPECT_EQ(linhaDe(w, "FEIJAO PRETO"), 0) << c.nome;
        }
        app().windows().unload(QStringLiteral("trocacod"));
    }
}

// ---- the window --------------------------------------------------------------------------------

TEST_F(TrocacodTest, ListsEveryProductByDescriptionWithItsPaddedCodeAndDigit) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO) VALUES ('55', '', 'AZEITE')");
    trocacod w(app(), processos);
    EXPECT_TRUE(w.FRAME2->isHidden());
    w.LER_TUDO();
    EXPECT_FALSE(w.FRAME2->isHidden());
    const Grid& g = *w.grid1;
    ASSERT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.text(0, 2), "Código de barras");
    EXPECT_TRUE(g.isColHidden(trocacod::kColunaAnterior));
    EXPECT_EQ(test::colunaDaGrade(g, 4), (QStringList{"ARROZ", "AZEITE", "FEIJAO"}));
    EXPECT_EQ(test::colunaDaGrade(g, 2), (QStringList{kAntigo, "000000000055", kOutro}));
    EXPECT_EQ(test::colunaDaGrade(g, 3), (QStringList{dig(kAntigo), dig("55"), dig(kOutro)}));
    EXPECT_EQ(test::colunaDaGrade(g, trocacod::kColunaAnterior),
              (QStringList{kAntigo, "55", kOutro}));
    EXPECT_EQ(test::colunaDaGrade(g, 1), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(w.Command1->isEnabled());

    app().state.nivel_operador = 0;
    trocacod leitor(app(), processos);
    EXPECT_FALSE(leitor.Command1->isEnabled());
}

TEST_F(TrocacodTest, ATypedCodeIsPaddedCutOrRefused) {
    produto(QStringLiteral("000000000777"), "INATIVO", "PRODUTOS_INATIVOS");
    struct Caso {
        const char* digitado;
        const char* celula; // what the code cell shows after
        bool aceito;
    };
    const std::vector<Caso> casos{
        {"456", "000000000456", true},
        {"7891234567895", "789123456789", true}, // typed with its check digit
        {"999", "000000000123", false},          // another product's
        {"123", "000000000123", false},          // its own
        {"777", "000000000123", false},          // a deactivated product's
        {"4567", "000000000123", false},         // typed on the other row first
        {"12AB", "000000000123", false},
        {"0", "000000000123", false}, // no product has the code zero
    };
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    ASSERT_TRUE(editar(g, linhaDe(w, "FEIJAO"), 2, "4567"));
    const int r = linhaDe(w, "ARROZ");
    for (const Caso& c : casos) {
        store.dialogs().clear();
        g->setChecked(r, 1, false);
        ASSERT_TRUE(editar(g, r, 2, QString::fromLatin1(c.digitado))) << c.digitado;
        EXPECT_EQ(g->text(r, 2), QString::fromLatin1(c.celula)) << c.digitado;
        EXPECT_EQ(g->text(r, 3), dig(QString::fromLatin1(c.celula))) << c.digitado;
        EXPECT_EQ(g->isChecked(r, 1), c.aceito) << c.digitado;
        if (c.aceito) {
            EXPECT_TRUE(store.dialogs().messages.isEmpty()) << c.digitado;
        } else {
            ASSERT_EQ(store.dialogs().messages.size(), 1) << c.digitado;
            const Dialogs::Message& m = store.dialogs().messages.first();
            const char* texto = QByteArray(c.digitado) == "12AB" || QByteArray(c.digitado) == "0"
                                    ? kCodigoInvalido
                                    : kCodigoJaExiste;
            EXPECT_EQ(m.text, QString::fromUtf8(texto)) << c.digitado;
            EXPECT_EQ(m.title, "Pellaro Sistemas");
            EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
        }
    }
}

TEST_F(TrocacodTest, GravarSavesTheMarkedRowsAndFillsAgain) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, METODO) "
              "VALUES ('55', '', 'AZEITE', 1)");
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grid1;
    // Sorted by code, the rows move with their stored codes.
    g->sortByColumn(2, Qt::DescendingOrder);
    ASSERT_EQ(test::colunaDaGrade(*g, 4), (QStringList{"FEIJAO", "ARROZ", "AZEITE"}));
    ASSERT_TRUE(editar(g, 2, 2, "4567"));
    // Only the description of a short stored code: it is stored padded.
    ASSERT_TRUE(editar(g, 3, 4, "AZEITE EXTRA"));
    EXPECT_TRUE(g->isChecked(3, 1));
    w->Command1->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO, DIGITO, DESCRICAO, METODO "
                                           "FROM PRODUTOS ORDER BY DESCRICAO"),
              (QStringList{QStringLiteral("%1|%2|ARROZ|2").arg(kNovo, dig(kNovo)),
                           QStringLiteral("000000000055|%1|AZEITE EXTRA|2").arg(dig("55")),
                           QStringLiteral("%1|%2|FEIJAO|1").arg(kOutro, dig(kOutro))}));
    EXPECT_EQ(test::colunaDaGrade(*g, 1), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(test::colunaDaGrade(*g, 2), (QStringList{kNovo, "000000000055", kOutro}));

    w->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("trocacod")), nullptr);
    EXPECT_GE(estoqueMostrado, 1);
}

// A product whose stored code is no product code, marked by a change of its description, keeps
// its code and check digit and takes the description, with the other rows of the save; a valid
// code typed there later changes it. A 13-digit code with the check digit is taken as its 12
// digits.
// Codes stored as no product code (letters; 13 digits, whether the last is the check digit or
// not, and three of them sharing their first 12) are shown and kept as stored when only the
// description is typed: no barcode changes and no row blocks another.
TEST_F(TrocacodTest, AStoredCodeThatIsNoCodeKeepsItAndBlocksNoOtherRow) {
    db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, METODO) VALUES "
              "('A12', '7', 'AZEITE', 1), ('7891234567895', '', 'BOLACHA', 1), "
              "('7891234567891', '', 'LEITE', 1), ('7891234567892', '4', 'MANTEIGA', 1)");
    struct Caso {
        const char* descricao;
        const char* codigo;
        const char* digito;
        const char* nova;
    };
    const std::vector<Caso> casos{
        {"AZEITE", "A12", "7", "AZEITE EXTRA"},
        {"BOLACHA", "7891234567895", "", "BOLACHA MARIA"},
        {"LEITE", "7891234567891", "", "LEITE UHT"},
        {"MANTEIGA", "7891234567892", "4", "MANTEIGA SAL"},
    };
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    QStringList esperado;
    for (const Caso& c : casos) {
        const int linha = linhaDe(w, c.descricao);
        EXPECT_EQ(w->grid1->text(linha, 2), c.codigo);
        EXPECT_EQ(w->grid1->text(linha, 3), c.digito);
        digitarNaCelula(w->grid1, linha, 4, QString::fromLatin1(c.nova));
        esperado << QStringLiteral("%1|%2|%3|2").arg(c.codigo, c.digito, c.nova);
    }
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    const char* consulta = "SELECT COD_PRODUTO, DIGITO, DESCRICAO, METODO FROM PRODUTOS WHERE "
                           "DESCRICAO IN ('AZEITE EXTRA', 'BOLACHA MARIA', 'LEITE UHT', "
                           "'MANTEIGA SAL') ORDER BY DESCRICAO";
    EXPECT_EQ(test::linhasDaConsulta(db(), consulta), esperado);

    const int azeite = linhaDe(w, "AZEITE EXTRA");
    digitarNaCelula(w->grid1, azeite, 2, QStringLiteral("4567"));
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    esperado[0] = QStringLiteral("000000004567|%1|AZEITE EXTRA|2").arg(dig(kNovo));
    EXPECT_EQ(test::linhasDaConsulta(db(), consulta), esperado);
}

// An emptied description is refused at once and gets back the stored one; a product whose
// description is stored NULL saves its new code and description, and saves again, with no
// word of another machine.
TEST_F(TrocacodTest, AnEmptiedDescriptionIsRefusedAndANullOneSavesAgain) {
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const int arroz = linhaDe(w, "ARROZ");
    test::clicarCelula(w->grid1, arroz, 4);
    test::tecla(Qt::Key_F2);
    test::tecla(Qt::Key_A, Qt::ControlModifier);
    test::tecla(Qt::Key_Backspace);
    test::tecla(Qt::Key_Tab);
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{"ATENÇÃO, A DESCRIÇÃO DO PRODUTO NÃO PODE FICAR VAZIA."});
    EXPECT_EQ(w->grid1->text(arroz, 4), "ARROZ");
    EXPECT_FALSE(w->grid1->isChecked(arroz, 1));
    store.dialogs().clear();
    clicar(w, QStringLiteral("&Gravar"));
    EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = "
                                           "'000000000123'"),
              QStringList{"ARROZ"});
    // Every writer meets the rule.
    const ResultadoFicha vazia = trocarCodigos(app(), {{kAntigo, kNovo, dig(kNovo), " ", "ARROZ"}});
    EXPECT_FALSE(vazia);
    EXPECT_EQ(vazia.mensagem.toStdString(),
              "ATENÇÃO, A DESCRIÇÃO DO PRODUTO NÃO PODE FICAR VAZIA.");

    db().exec("UPDATE PRODUTOS SET DESCRICAO = NULL WHERE COD_PRODUTO = '000000000123'");
    for (const char* codigo : {"4567", "4568"}) {
        SCOPED_TRACE(codigo);
        w->LER_TUDO();
        const int linha = linhaDe(w, "");
        digitarNaCelula(w->grid1, linha, 2, QString::fromLatin1(codigo));
        store.dialogs().clear();
        clicar(w, QStringLiteral("&Gravar"));
        EXPECT_TRUE(store.dialogs().messages.isEmpty())
            << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(test::linhasDaConsulta(db(), "SELECT COD_PRODUTO FROM PRODUTOS WHERE "
                                               "DESCRICAO IS NULL"),
                  QStringList{QStringLiteral("00000000%1").arg(QLatin1String(codigo))});
    }
}

// Down in the search box goes to the row it found.
TEST_F(TrocacodTest, DownInTheSearchBoxGoesToTheRowFound) {
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    digitarNaCelula(w->GRID500, 1, 1, "fei", Qt::Key_unknown);
    tecla(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->grid1);
    EXPECT_EQ(w->grid1->activeRow(), linhaDe(w, "FEIJAO"));
}

TEST_F(TrocacodTest, TheSearchBoxFindsTheDescription) {
    trocacod* w = abrir();
    ASSERT_NE(w, nullptr);
    // Typed key by key into the search cell, which stays open.
    abrirJanela(w);
    digitarNaCelula(w->GRID500, 1, 1, "fei", Qt::Key_unknown);
    EXPECT_EQ(w->grid1->activeRow(), linhaDe(w, "FEIJAO"));
}

} // namespace
