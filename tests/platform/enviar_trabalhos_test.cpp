#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "support/impressora_gravada.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

TrechoTexto trechoEnviado(const QString& texto, bool fimDeLinha = true) {
    TrechoTexto t;
    t.texto = texto;
    t.fonte = QStringLiteral("Courier New");
    t.tamanho = 11;
    t.fimDeLinha = fimDeLinha;
    return t;
}

// Jobs of one line each, named by their line.
std::vector<TrabalhoTexto> trabalhosNomeados(const QStringList& nomes) {
    std::vector<TrabalhoTexto> trabalhos;
    for (const QString& n : nomes)
        trabalhos.push_back({trechoEnviado(n)});
    return trabalhos;
}

TEST(EnviarTrabalhosTest, EachPieceGoesInItsOwnFontWhateverTheLastDocumentLeft) {
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraGravada impressora(impressoras);
    // As the title of an order's receipt leaves the printer.
    impressora.fonte(QStringLiteral("courier new"));
    impressora.tamanho(20);
    impressora.negrito(true);
    impressora.italico(true);
    impressora.sublinhado(true);

    TrechoTexto titulo = trechoEnviado(QStringLiteral("TITULO"));
    titulo.fonte = QStringLiteral("times new roman");
    titulo.tamanho = 12;
    titulo.negrito = true;
    titulo.coluna = 4;
    TrechoTexto pagina;
    pagina.novaPagina = true;
    const TrabalhoTexto trabalho = {titulo, trechoEnviado(QStringLiteral("A"), false),
                                    trechoEnviado(QStringLiteral("B")), pagina,
                                    trechoEnviado(QStringLiteral("C"))};
    QString erro = QStringLiteral("antes");
    ASSERT_TRUE(enviarTrabalhos(impressora, {trabalho}, &erro));
    EXPECT_EQ(erro, "antes") << "nothing refused, nothing said";
    ASSERT_EQ(impressora.documentos.size(), 1u);
    const DocumentoTexto& d = impressora.documentos[0];
    EXPECT_EQ(d.impressora, "Laser");
    EXPECT_EQ(ImpressoraGravada::linhas(d), (QStringList{"TITULO", "AB", "C"}));
    ASSERT_EQ(d.trechos.size(), trabalho.size());
    for (size_t i = 0; i < trabalho.size(); ++i) {
        const TrechoTexto& e = trabalho[i];
        const TrechoTexto& p = d.trechos[i];
        EXPECT_EQ(p.novaPagina, e.novaPagina) << i;
        if (e.novaPagina) continue;
        EXPECT_EQ(p.texto, e.texto) << i;
        EXPECT_EQ(p.fonte, e.fonte) << i;
        EXPECT_EQ(p.tamanho, e.tamanho) << i;
        EXPECT_EQ(p.negrito, e.negrito) << i;
        EXPECT_FALSE(p.italico || p.sublinhado) << i;
        EXPECT_EQ(p.fimDeLinha, e.fimDeLinha) << i;
        EXPECT_EQ(p.coluna, e.coluna) << i;
    }
}

// Refuses its n-th document (from 0) and keeps the others' first lines.
class ImpressoraQueRecusa final : public ImpressoraTexto {
public:
    ImpressoraQueRecusa(Impressoras& impressoras, int recusado)
        : ImpressoraTexto(impressoras), recusado_(recusado) {}
    QStringList impressos;

protected:
    bool imprimir(const DocumentoTexto& documento, QString* erro) override {
        if (recebidos_++ == recusado_) {
            *erro = QStringLiteral("sem papel");
            return false;
        }
        impressos << ImpressoraGravada::linhas(documento).value(0);
        return true;
    }

private:
    int recusado_;
    int recebidos_ = 0;
};

TEST(EnviarTrabalhosTest, ARefusedJobIsReportedAndStopsOnlyThePagesOfOnePrintout) {
    struct Caso {
        const char* nome;
        int recusado; // from 0
        AposRecusa apos;
        QStringList impressos;
    };
    const Caso casos[] = {
        {"reports go on", 0, AposRecusa::Seguir, {"2", "3"}},
        {"the last report refused", 2, AposRecusa::Seguir, {"1", "2"}},
        {"the pages of a sheet stop", 0, AposRecusa::Parar, {}},
        {"pages before the refused one are out", 1, AposRecusa::Parar, {"1"}},
    };
    for (const Caso& c : casos) {
        Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
        ImpressoraQueRecusa impressora(impressoras, c.recusado);
        QString erro;
        EXPECT_FALSE(enviarTrabalhos(impressora, trabalhosNomeados({"1", "2", "3"}), &erro, c.apos))
            << c.nome;
        EXPECT_EQ(erro, "sem papel") << c.nome;
        EXPECT_EQ(impressora.impressos, c.impressos) << c.nome;
    }
}

// A listing sent turned and in two copies holds both for all its jobs; the next print job, of
// whatever window, starts from one copy, upright.
TEST(EnviarTrabalhosTest, TheCopiesAndTurnSetForACallEndWithIt) {
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ImpressoraGravada impressora(impressoras);
    impressora.orientacao(QPageLayout::Landscape);
    impressora.copias(2);
    ASSERT_TRUE(enviarTrabalhos(impressora, trabalhosNomeados({"1", "2"})));
    impressora.linha(QStringLiteral("PEDIDO"));
    ASSERT_TRUE(impressora.fimDocumento());
    ASSERT_EQ(impressora.documentos.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(impressora.documentos[i].orientacao, QPageLayout::Landscape) << i;
        EXPECT_EQ(impressora.documentos[i].copias, 2) << i;
    }
    EXPECT_EQ(impressora.documentos[2].orientacao, QPageLayout::Portrait);
    EXPECT_EQ(impressora.documentos[2].copias, 1);
}

} // namespace
