#include "ficha_fixture.h"
#include "product/ncm.h"
#include "product/sazonalidade.h"
#include "support/banco_teste.h"

#include <random>

namespace kv::test {
namespace {

TEST(Sazonalidade, WholeNamesOnly) {
    struct Caso {
        const char* texto;
        const char* nome;
        bool tem;
    };
    const Caso casos[] = {
        {"NATAL-", "NATAL", true},
        {"PASCOA-NATAL-", "NATAL", true},
        {"NATAL ESPECIAL-", "NATAL", false},
        {"PRE NATAL-", "NATAL", false},
        {"NATAL-", "NATAL ESPECIAL", false},
        {"  NATAL-  ", "NATAL", true},
        {"", "NATAL", false},
        {"NATAL-", "", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(temSazonalidade(QString::fromUtf8(c.texto), QString::fromUtf8(c.nome), {}), c.tem)
            << c.texto << " / " << c.nome;
    EXPECT_EQ(textoSazonalidades({"PASCOA", " NATAL "}), "PASCOA-NATAL-");
    EXPECT_EQ(textoSazonalidades({}), "");
}

// Seasons whose names contain one another, and one with LIKE's wildcards in its name.
class SazonalidadeProdutos : public FichaFixture {
protected:
    void SetUp() override {
        FichaFixture::SetUp();
        int seq = 0;
        for (const char* s : {"NATAL", "NATAL ESPECIAL", "PASCOA", "50%_OFF"})
            db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                     "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                      {++seq, QString::fromLatin1(s)});
        const std::pair<const char*, const char*> produtos[] = {
            {"000000000001", "NATAL-PASCOA-"}, {"000000000002", "NATAL ESPECIAL-"},
            {"000000000003", "PASCOA-natal-"}, {"000000000004", ""},
            {"000000000005", "50%_OFF-"},      {"000000000006", "50X-OFF-"},
        };
        int n = 0;
        for (const auto& [codigo, sazonalidade] : produtos) {
            FichaProduto f = produto(QString::fromLatin1(codigo),
                                     QStringLiteral("PRODUTO %1").arg(QChar(u'F' - n++)));
            f.sazonalidade = QString::fromLatin1(sazonalidade);
            criar(f);
        }
    }
    QString sazonalidade(const char* codigo) {
        return valor("SELECT SAZONALIDADE FROM PRODUTOS WHERE COD_PRODUTO = ?",
                     {QString::fromLatin1(codigo)})
            .toString();
    }
    QStringList achados(const QStringList& nomes) {
        QStringList codigos;
        for (const ItemLista& i :
             procurarPorDescricao(db(), QString(), BuscaDescricao::Contem, nomes))
            codigos << i.cod_produto;
        return codigos;
    }
};

TEST_F(SazonalidadeProdutos, ListInSequenceOrder) {
    EXPECT_EQ(listaSazonalidades(db()),
              QStringList({"NATAL", "NATAL ESPECIAL", "PASCOA", "50%_OFF"}));
}

TEST_F(SazonalidadeProdutos, SearchFindsWholeNamesInDescriptionOrder) {
    // Descriptions run backwards from the codes: PRODUTO F, E, D, ...
    EXPECT_EQ(achados({"NATAL"}), QStringList({"000000000003", "000000000001"}));
    EXPECT_EQ(achados({"NATAL ESPECIAL"}), QStringList({"000000000002"}));
    EXPECT_EQ(achados({"NATAL ESPECIAL", "PASCOA"}),
              QStringList({"000000000003", "000000000002", "000000000001"}));
    EXPECT_EQ(achados({"50%_OFF"}), QStringList({"000000000005"}));
    EXPECT_TRUE(achados({"CARNAVAL"}).isEmpty());
}

TEST_F(SazonalidadeProdutos, RemovingCutsOnlyThatSeason) {
    EXPECT_EQ(removerSazonalidades(db(), {"NATAL"}), 2);
    EXPECT_EQ(sazonalidade("000000000001"), "PASCOA-");
    EXPECT_EQ(sazonalidade("000000000002"), "NATAL ESPECIAL-");
    EXPECT_EQ(sazonalidade("000000000003"), "PASCOA-");
    EXPECT_EQ(removerSazonalidades(db(), {"50%_OFF", "PASCOA"}), 3);
    EXPECT_EQ(sazonalidade("000000000001"), "");
    EXPECT_EQ(sazonalidade("000000000005"), "");
    EXPECT_EQ(sazonalidade("000000000006"), "50X-OFF-");
    EXPECT_EQ(removerSazonalidades(db(), {}), 0);
}

TEST_F(SazonalidadeProdutos, AFailedRemovalChangesNothing) {
    recusar(db(), QStringLiteral("PRODUTOS"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"), QStringLiteral("OLD.COD_PRODUTO = '000000000003'"));
    EXPECT_THROW(removerSazonalidades(db(), {"NATAL"}), DbError);
    permitir(db(), QStringLiteral("PRODUTOS"));
    EXPECT_EQ(sazonalidade("000000000001"), "NATAL-PASCOA-");
    EXPECT_EQ(sazonalidade("000000000003"), "PASCOA-natal-");
}

// Names written with "-" before the register refused it are read whole where the list holds
// them; names it does not hold run to the next "-".
TEST(Sazonalidade, NamesWithAHyphenAreReadWholeFromTheList) {
    const QStringList lista{"NATAL", "PRE-NATAL", "PASCOA"};
    struct Caso {
        const char* texto;
        QStringList nomes;
    };
    const Caso casos[] = {
        {"PRE-NATAL-", {"PRE-NATAL"}},
        {"PRE-NATAL-NATAL-", {"PRE-NATAL", "NATAL"}},
        {"NATAL-PRE-NATAL-", {"NATAL", "PRE-NATAL"}},
        {"VERAO-pre-natal-", {"VERAO", "pre-natal"}},
        {"PRE-NATALINO-", {"PRE", "NATALINO"}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(nomesSazonalidades(QString::fromUtf8(c.texto), lista), c.nomes);
    }
    EXPECT_FALSE(temSazonalidade("PRE-NATAL-", "NATAL", lista));
    EXPECT_TRUE(temSazonalidade("PRE-NATAL-", "PRE-NATAL", lista));
    EXPECT_TRUE(temSazonalidade("PRE-NATAL-natal-", "NATAL", lista));
    // The choice made in the list keeps the names it does not hold.
    EXPECT_EQ(textoEscolhido("VERAO-natal-", lista, {"NATAL", "PASCOA"}), "NATAL-PASCOA-VERAO-");
    EXPECT_EQ(textoEscolhido("VERAO-PRE-NATAL-", lista, {}), "VERAO-");
}

// A text is written so that it reads back as the names it was written from: where two names
// joined spell an old name holding "-", in another order; where every order would, none.
TEST(Sazonalidade, NamesAreWrittenToReadBackAsThemselves) {
    struct Caso {
        QStringList conhecidas;
        QStringList nomes;
        std::optional<QString> texto;
    } casos[] = {
        {{"PRE", "NATAL", "PRE-NATAL"}, {"PRE", "NATAL"}, QStringLiteral("NATAL-PRE-")},
        {{"PRE", "NATAL", "PRE-NATAL"}, {"NATAL", "PRE"}, QStringLiteral("NATAL-PRE-")},
        {{"PRE", "NATAL", "PRE-NATAL"}, {"PRE-NATAL", "NATAL"}, QStringLiteral("PRE-NATAL-NATAL-")},
        {{"PRE", "NATAL", "PRE-NATAL"},
         {"PRE", "NATAL", "PRE-NATAL"},
         QStringLiteral("PRE-PRE-NATAL-NATAL-")},
        {{"PRE", "NATAL", "PRE-NATAL"}, {"PRE", "VERAO"}, QStringLiteral("PRE-VERAO-")},
        {{"A", "B", "A-B", "B-A"}, {"A", "B"}, std::nullopt},
        {{"PRE", "NATAL", "PRE-NATAL"}, {}, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nomes.join(' ').toStdString());
        const std::optional<QString> texto = textoLegivel(c.nomes, c.conhecidas);
        EXPECT_EQ(texto, c.texto);
        if (texto) {
            QStringList lidos = nomesSazonalidades(*texto, c.conhecidas), nomes = c.nomes;
            lidos.sort();
            nomes.sort();
            EXPECT_EQ(lidos, nomes);
        }
    }
    EXPECT_EQ(textoEscolhido("", {"PRE", "NATAL", "PRE-NATAL"}, {"PRE", "NATAL"}),
              QStringLiteral("NATAL-PRE-"));
    EXPECT_EQ(textoEscolhido("", {"A", "B", "A-B", "B-A"}, {"A", "B"}), std::nullopt);
}

TEST_F(SazonalidadeProdutos, ARemovalLeavesNamesThatReadBackAsThemselves) {
    for (const char* nome : {"PRE", "PRE-NATAL"})
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                                 "VALUES (?, ?)"),
                  {20 + static_cast<int>(qstrlen(nome)), QString::fromLatin1(nome)});
    FichaProduto f = produto(QStringLiteral("000000000021"), QStringLiteral("JUNTOS"));
    f.sazonalidade = QStringLiteral("PRE-PASCOA-NATAL-");
    criar(f);
    EXPECT_EQ(removerSazonalidades(db(), {"PASCOA"}), 3);
    EXPECT_EQ(sazonalidade("000000000021"), "NATAL-PRE-");
}

TEST_F(SazonalidadeProdutos, NamesWithAHyphenAreSearchedAndRemovedWhole) {
    db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                             "VALUES (9, 'PRE-NATAL')"));
    const std::pair<const char*, const char*> produtos[] = {
        {"000000000011", "PRE-NATAL-"},
        {"000000000012", "Pre-Natal-PASCOA-"},
        {"000000000013", "PRE-NATAL-NATAL-"},
        {"000000000014", "PRE-NATAL-PRE-NATAL-"},
    };
    for (const auto& [codigo, texto] : produtos) {
        FichaProduto f = produto(QString::fromLatin1(codigo),
                                 QStringLiteral("HIFEN %1").arg(QLatin1String(codigo)));
        f.sazonalidade = QString::fromLatin1(texto);
        criar(f);
    }
    const auto com = [this](const QStringList& nomes) {
        QStringList codigos = achados(nomes);
        codigos.sort();
        return codigos;
    };
    EXPECT_EQ(com({"NATAL"}), QStringList({"000000000001", "000000000003", "000000000013"}));
    EXPECT_EQ(com({"PRE-NATAL"}),
              QStringList({"000000000011", "000000000012", "000000000013", "000000000014"}));

    EXPECT_EQ(removerSazonalidades(db(), {"NATAL"}), 3);
    EXPECT_EQ(sazonalidade("000000000011"), "PRE-NATAL-");
    EXPECT_EQ(sazonalidade("000000000013"), "PRE-NATAL-");
    EXPECT_EQ(sazonalidade("000000000014"), "PRE-NATAL-PRE-NATAL-");
    EXPECT_EQ(removerSazonalidades(db(), {"PRE-NATAL"}), 4);
    EXPECT_EQ(sazonalidade("000000000012"), "PASCOA-");
    EXPECT_EQ(sazonalidade("000000000014"), "");
}

// Kept names whose hyphenated parts overlap ("PRE-NATAL", "NATAL-ESPECIAL"): a product is found
// for a season exactly when the reader finds the season in its text, and a removal rewrites only
// the products that held the season.
TEST_F(SazonalidadeProdutos, OverlappingHyphenatedNamesAreFoundAsTheReaderReadsThem) {
    int seq = 10;
    for (const char* s : {"PRE-NATAL", "NATAL-ESPECIAL", "ESPECIAL"})
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                 "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                  {++seq, QString::fromLatin1(s)});
    const QStringList conhecidas = listaSazonalidades(db());
    const std::pair<const char*, const char*> produtos[] = {
        {"000000000021", "PRE-NATAL-ESPECIAL-"},       // PRE-NATAL and ESPECIAL
        {"000000000022", "NATAL-ESPECIAL-"},           // NATAL-ESPECIAL
        {"000000000023", "ESPECIAL-PRE-NATAL-"},       // ESPECIAL and PRE-NATAL
        {"000000000024", "NATAL-ESPECIAL-PRE-NATAL-"}, // NATAL-ESPECIAL and PRE-NATAL
        {"000000000025", "NATAL-PRE-NATAL-ESPECIAL-"}, // NATAL, PRE-NATAL and ESPECIAL
    };
    for (const auto& [codigo, texto] : produtos) {
        FichaProduto f = produto(QString::fromLatin1(codigo),
                                 QStringLiteral("SOBREPOSTO %1").arg(QLatin1String(codigo)));
        f.sazonalidade = QString::fromLatin1(texto);
        criar(f);
    }
    const auto com = [this](const QString& nome) {
        QStringList codigos;
        for (const QString& c : achados({nome}))
            if (c.startsWith(QLatin1String("00000000002"))) codigos << c;
        codigos.sort();
        return codigos;
    };
    EXPECT_EQ(com(QStringLiteral("NATAL-ESPECIAL")), QStringList({"000000000022", "000000000024"}));
    EXPECT_EQ(com(QStringLiteral("ESPECIAL")),
              QStringList({"000000000021", "000000000023", "000000000025"}));
    for (const QString& nome : conhecidas) {
        QStringList lidos;
        for (const auto& [codigo, texto] : produtos)
            if (temSazonalidade(QString::fromLatin1(texto), nome, conhecidas))
                lidos << QString::fromLatin1(codigo);
        EXPECT_EQ(com(nome), lidos) << nome.toStdString();
    }

    QStringList alterados;
    EXPECT_EQ(removerSazonalidades(db(), {"NATAL-ESPECIAL"}, &alterados), 2);
    alterados.sort();
    EXPECT_EQ(alterados, QStringList({"000000000022", "000000000024"}));
    EXPECT_EQ(sazonalidade("000000000021"), "PRE-NATAL-ESPECIAL-");
    EXPECT_EQ(sazonalidade("000000000024"), "PRE-NATAL-");
}

// Names that overlap on both sides: "NATAL-ANO-NOVO-NATAL-" is read as NATAL-ANO-NOVO and
// NATAL, though ANO-NOVO-NATAL stands in its letters too.
TEST_F(SazonalidadeProdutos, ANameFollowedByOneItOverlapsIsFoundAndRemoved) {
    int seq = 10;
    for (const char* s : {"NATAL-ANO-NOVO", "ANO-NOVO-NATAL"})
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                 "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                  {++seq, QString::fromLatin1(s)});
    FichaProduto f = produto(QStringLiteral("000000000031"), QStringLiteral("PANETONE"));
    f.sazonalidade = QStringLiteral("NATAL-ANO-NOVO-NATAL-");
    criar(f);
    EXPECT_TRUE(achados({"NATAL-ANO-NOVO"}).contains("000000000031"));
    EXPECT_FALSE(achados({"ANO-NOVO-NATAL"}).contains("000000000031"));
    QStringList alterados;
    EXPECT_EQ(removerSazonalidades(db(), {"NATAL-ANO-NOVO"}, &alterados), 1);
    EXPECT_EQ(alterados, QStringList({"000000000031"}));
    EXPECT_EQ(sazonalidade("000000000031"), "NATAL-");
}

// Random lists of names made of a few words, so that they hold and overlap one another: the
// search and the removal agree with the reader on every text.
TEST_F(SazonalidadeProdutos, SearchAndRemovalAgreeWithTheReaderOnRandomLists) {
    std::mt19937 sorteio(12345);
    const QStringList palavras = {"A", "B", "C", "D"};
    const auto codigo = [](int p) { return QStringLiteral("%1").arg(p + 1, 12, 10, QChar(u'0')); };
    for (int rodada = 0; rodada < 60; ++rodada) {
        db().exec(QStringLiteral("DELETE FROM SAZONALIDADE"));
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        QStringList nomes;
        while (nomes.size() < 4) {
            QStringList w;
            for (unsigned i = 0, k = 1 + sorteio() % 3; i < k; ++i)
                w << palavras.at(sorteio() % palavras.size());
            if (!nomes.contains(w.join(QLatin1Char('-')))) nomes << w.join(QLatin1Char('-'));
        }
        int seq = 0;
        for (const QString& n : nomes)
            db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                     "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                      {++seq, n});
        QStringList textos;
        for (int p = 0; p < 8; ++p) {
            QStringList escolha;
            for (unsigned i = 0, k = 1 + sorteio() % 3; i < k; ++i) {
                const QString& e = nomes.at(sorteio() % nomes.size());
                if (!escolha.contains(e)) escolha << e;
            }
            textos << textoSazonalidades(escolha);
            FichaProduto f = produto(codigo(p), QStringLiteral("P%1").arg(p));
            f.sazonalidade = textos.back();
            criar(f);
        }
        const auto lidos = [&](const QString& nome) {
            QStringList c;
            for (int p = 0; p < 8; ++p)
                if (temSazonalidade(textos.at(p), nome, nomes)) c << codigo(p);
            return c;
        };
        for (const QString& n : nomes) {
            QStringList c = achados({n});
            c.sort();
            EXPECT_EQ(c, lidos(n)) << nomes.join(" , ").toStdString() << " / " << n.toStdString();
        }
        QStringList alterados;
        try {
            removerSazonalidades(db(), {nomes.at(0)}, &alterados);
        } catch (const DbError&) {
            continue; // the names left could not be written: nothing was
        }
        alterados.sort();
        EXPECT_EQ(alterados, lidos(nomes.at(0))) << nomes.join(" , ").toStdString();
        for (int p = 0; p < 8; ++p)
            EXPECT_FALSE(temSazonalidade(sazonalidade(qPrintable(codigo(p))), nomes.at(0), nomes))
                << nomes.join(" , ").toStdString() << " / " << textos.at(p).toStdString();
    }
}

class NcmReferencia : public FichaFixture {
protected:
    void SetUp() override {
        FichaFixture::SetUp();
        const std::tuple<const char*, const char*, double, double> linhas[] = {
            {"19053100", "Bolachas e biscoitos adicionados de edulcorante", 31.45, 38.2},
            {"04021010", "Leite em pó integral", 18.6, 24.12},
            {"99999999", "# Capítulo de teste", 0, 0},
            {"04029000", "Outros leites concentrados", 18.6, 24.12},
        };
        for (const auto& [ncm, descricao, nac, imp] : linhas)
            db().exec(QStringLiteral("INSERT INTO NCM (NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP) "
                                     "VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(ncm), QString::fromUtf8(descricao), nac, imp});
    }
};

TEST_F(NcmReferencia, ListLeavesHeadingsOutInCodeOrder) {
    const std::vector<LinhaNcm> linhas = listaNcm(db());
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].ncm, "04021010");
    EXPECT_EQ(linhas[1].ncm, "04029000");
    EXPECT_EQ(linhas[2].ncm, "19053100");
}

TEST_F(NcmReferencia, EntryHasFixedColumns) {
    const QString e = entradaNcm(listaNcm(db()).front());
    ASSERT_EQ(e.size(), 130);
    EXPECT_EQ(e.left(10), "04021010  ");
    EXPECT_EQ(e.mid(10, 100).trimmed(), QString::fromUtf8("LEITE EM PÓ INTEGRAL"));
    EXPECT_EQ(e.mid(110, 10), "      18.6");
    EXPECT_EQ(e.mid(120, 10), "     24.12");
}

TEST_F(NcmReferencia, LookUpByCode) {
    const std::optional<LinhaNcm> l = ncmPorCodigo(db(), QStringLiteral(" 19053100 "));
    ASSERT_TRUE(l.has_value());
    EXPECT_DOUBLE_EQ(l->aliq_nac, 31.45);
    EXPECT_DOUBLE_EQ(l->aliq_imp, 38.2);
    EXPECT_FALSE(ncmPorCodigo(db(), QStringLiteral("1905")).has_value());
}

} // namespace
} // namespace kv::test
