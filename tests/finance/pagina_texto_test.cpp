#include "finance/pagina_texto.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A job's printed lines, a page turn as "--", a line's pieces run together.
QStringList textos(const TrabalhoTexto& t) {
    QStringList l;
    for (const TrechoTexto& p : t)
        l << (p.novaPagina ? QStringLiteral("--") : p.texto);
    return l;
}

} // namespace

// Five rows two to a page: each page under its numbered header, a full page with rows still to
// come closed by the rule and ended as a job of its own or turned within the one job; the last
// page, even when full, stays open for the totals.
TEST(PaginarLinhas, RowsUnderTheirHeaderPageByPage) {
    for (const bool porPagina : {true, false}) {
        SCOPED_TRACE(porPagina);
        for (const qsizetype linhas : {qsizetype(0), qsizetype(4), qsizetype(5)}) {
            SCOPED_TRACE(linhas);
            PaginaTexto p;
            const std::vector<TrabalhoTexto> fechados = paginarLinhas(
                p, linhas, 2, porPagina, QStringLiteral("==="),
                [&p](qsizetype i) { p.linha(QStringLiteral("linha %1").arg(i)); },
                [&p](int pagina) { p.linha(QStringLiteral("Pg. %1").arg(pagina)); });
            p.linha(QStringLiteral("total"));
            QStringList tudo;
            for (const TrabalhoTexto& t : fechados)
                tudo << textos(t) << QStringLiteral("|");
            tudo << textos(p.fim());
            const QString fim = porPagina ? QStringLiteral("|") : QStringLiteral("--");
            QStringList esperado{"Pg. 1"};
            for (qsizetype i = 0; i < linhas; ++i) {
                esperado << QStringLiteral("linha %1").arg(i);
                if (i % 2 == 1 && i + 1 < linhas)
                    esperado << "===" << fim << QStringLiteral("Pg. %1").arg(i / 2 + 2);
            }
            esperado << "total";
            EXPECT_EQ(tudo, esperado);
            EXPECT_EQ(fechados.size(),
                      porPagina ? std::size_t((linhas + 1) / 2 - (linhas > 0)) : std::size_t(0));
        }
    }
}
