// The heavy statements of the movement history and of the products without movement, each on
// the index that serves it, on both engines.

#include "analysis/encalhe_dados.h"
#include "analysis/movimento_dados.h"
#include "platform/db.h"
#include "startup/loja_janelas.h"

using namespace kv;
using namespace kv::test;

namespace {

class PlanosMovimento : public LojaJanelas {
protected:
    Database& db() { return app().mercado(); }

    struct Esperado {
        const char* tabela; // read through an index, never whole
        const char* indice;
        bool ordena = false; // a sort of the rows read is allowed
        bool cobre = true;   // the index holds every column read
    };
    void verificar(const std::string& nome, const std::pair<QString, QVariantList>& consulta,
                   const Esperado& e) {
        SCOPED_TRACE(nome);
        const PlanoConsulta p = db().plano(consulta.first, consulta.second);
        EXPECT_TRUE(p.indices.contains(QLatin1String(e.indice))) << p.texto.toStdString();
        EXPECT_FALSE(p.varreduras.contains(QLatin1String(e.tabela))) << p.texto.toStdString();
        if (db().onServer()) return;
        // On the file, no look-up of the table per row read from the index.
        if (e.cobre) {
            EXPECT_TRUE(p.texto.contains(QLatin1String("COVERING INDEX ") + e.indice))
                << p.texto.toStdString();
        }
        if (!e.ordena) {
            EXPECT_FALSE(p.texto.contains(QLatin1String("TEMP B-TREE"))) << p.texto.toStdString();
        }
    }
};

TEST_F(PlanosMovimento, AMonthOfEntriesReadsThePeriodIndex) {
    FiltroEntradas f;
    f.de = QDate(2026, 3, 1);
    f.ate = QDate(2026, 3, 31);
    verificar("month", consultaEntradas(f), {"NFISCAL", "NFISCAL_MOVIMENTO"});
    f.grupo = QStringLiteral("MERCEARIA");
    f.origem = QStringLiteral("ALFA");
    f.cnpj = QStringLiteral("11.111.111/0001-11");
    // One supplier's month: the file finds its few lines by supplier and day, then sorts them;
    // the server reads the period index.
    verificar(
        "month, group, origin and supplier", consultaEntradas(f),
        {"NFISCAL", db().onServer() ? "NFISCAL_MOVIMENTO" : "NFISCAL_FORNECEDOR", true, false});
}

TEST_F(PlanosMovimento, AMonthOfExitsReadsThePeriodIndex) {
    FiltroSaidas f;
    f.de = QDate(2026, 3, 1);
    f.ate = QDate(2026, 3, 31);
    verificar("line by line", consultaSaidas(f, false), {"SAIDAS", "SAIDAS_PERIODO"});
    verificar("merged", consultaSaidas(f, true), {"SAIDAS", "SAIDAS_PERIODO", true});
    f.grupo = QStringLiteral("MERCEARIA");
    f.motivo = QStringLiteral("Pedido");
    verificar("group and reason", consultaSaidas(f, false), {"SAIDAS", "SAIDAS_PERIODO"});
}

TEST_F(PlanosMovimento, TheLastSaleOfEachProductIsOneSeekOnItsKey) {
    // Every product is read; of DESEMPENHO only each product's newest day, from the key.
    verificar("encalhe", consultaEncalhados(QDate(2026, 2, 8)),
              {"DESEMPENHO", "DESEMPENHO_PRODUTO_DIA", true});
}

} // namespace
