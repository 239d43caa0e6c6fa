/*
 * Gives the label tests a store that opens with the same state each time and helpers to put
 * products in it. SetUp() opens the store, loads its configuration, and replaces the printers, the
 * printer and the report output with ones that record. The app owns these recorders, while the
 * fixture keeps plain pointers to look at what was printed. Derived fixtures call this SetUp()
 * first, then use item(), inserir() and escolherTermica() to prepare a case.
 */
#pragma once

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/printers.h"
#include "setup/loja.h"
#include "support/impressora_gravada.h"
#include "support/relatorios_gravados.h"
#include "support/test_store.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace kv::test {

inline const QString kImpressoraPadrao = QStringLiteral("Laser Escritorio");
inline const QString kImpressoraTermica = QStringLiteral("Argox OS-214");

// A product as the label tests store it.
struct ProdutoTeste {
    QString codigo; // 12 digits
    QString digito;
    QString descricao;
    QString unidade = QStringLiteral("UN");
    // Stored with the promotional price side by side; promocaoAtiva tells which of them applies.
    Money precoVenda{};
    Money precoPromocao{};
    int promocaoAtiva = 0;
    // Left empty, it is stored as NULL and not as zero.
    std::optional<Money> clienteMais{};
};

// An empty store with its configuration loaded, two printers (the default one and the label
// printer, chosen in "C:\TVL\TERMICA.DAD") and a printer that records every document.
class EtiquetasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja opcoes;
        opcoes.nomeLoja = QStringLiteral("MERCADO BOM PRECO");
        // A fixed day keeps results that depend on the date the same on every run.
        opcoes.hoje = QDate(2026, 3, 10);
        QString erro;
        ASSERT_TRUE(store.abrirLoja(opcoes, &erro)) << erro.toStdString();
        store.entrarComoGerente();
        ASSERT_TRUE(store.carregarConfiguracao());
        RunState& s = app().state;
        // item() writes by position without growing the list, so it is filled up to 120 entries;
        // those already loaded keep their place.
        while (s.itens_configuracao.size() < 120)
            s.itens_configuracao << QString();
        s.impressora_padrao = kImpressoraPadrao;
        app().usarImpressoras(std::make_unique<Impressoras>(
            QStringList{kImpressoraPadrao, kImpressoraTermica}, kImpressoraPadrao,
            QStringList{QStringLiteral("ipp://escritorio/laser"),
                        QStringLiteral("usb://Argox/OS-214")}));
        // Built from the app's printer list, so usarImpressoras() has to come before it.
        auto gravada = std::make_unique<ImpressoraGravada>(app().impressoras());
        // The pointer is taken before the move, after which gravada is empty and the app owns the
        // object.
        impressora = gravada.get();
        app().usarImpressora(std::move(gravada));
        auto gravados = std::make_unique<RelatoriosGravados>();
        relatorios = gravados.get();
        app().usarRelatorios(std::move(gravados));
        escolherTermica(kImpressoraTermica);
    }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    // Items are numbered from 1, so item 73 is at index 72.
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    // Writes "C:\TVL\TERMICA.DAD" naming the label printer; an empty name removes the file.
    void escolherTermica(const QString& nome) {
        const QString arquivo = app().paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
        if (nome.isEmpty()) {
            QFile::remove(arquivo);
            return;
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        ASSERT_TRUE(writeTextFile(arquivo, {nome}));
    }

    void inserir(const ProdutoTeste& p) {
        // The values are bound by position and must keep the order of the column list. The label
        // count starts at 0.
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, "
                                 "ETIQUETAS, METODO, IMPRESSO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, "
                                 "0, 0)"),
                  {p.codigo, p.digito, p.descricao, p.unidade, p.precoVenda.toDb(),
                   p.precoPromocao.toDb(), p.promocaoAtiva,
                   p.clienteMais ? p.clienteMais->toDb() : QVariant()});
    }

    int etiquetasGravadas(const QString& codigo) {
        QSqlQuery q = db().query(
            QStringLiteral("SELECT ETIQUETAS FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
        // -1 means that the product does not exist, which no stored count used by the tests can be
        // mistaken for.
        return q.next() ? q.value(0).toInt() : -1;
    }

    TestStore store;
    ImpressoraGravada* impressora = nullptr;
    // The sheet prints (shelf tags, posters, label sheets), kept instead of printed.
    RelatoriosGravados* relatorios = nullptr;
};

} // namespace kv::test
