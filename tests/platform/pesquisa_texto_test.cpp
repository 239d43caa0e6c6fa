#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using kv::condicaoTexto;
using kv::Database;
using kv::formasMaiusculas;
using kv::literalLike;
using kv::test::TestStore;

namespace {

TEST(PesquisaTextoTest, PatternsAndCapitalsOfATypedText) {
    // The LIKE wildcards and the escape itself stand for themselves.
    EXPECT_EQ(literalLike(QStringLiteral("100% COCO")), QStringLiteral("100\\% COCO"));
    EXPECT_EQ(literalLike(QStringLiteral("ARROZ_T")), QStringLiteral("ARROZ\\_T"));
    EXPECT_EQ(literalLike(QStringLiteral("C:\\X")), QStringLiteral("C:\\\\X"));
    // A text of plain letters has one form; one with accented letters also the forms SQLite's
    // UPPER gives it stored in small letters or with capital initials.
    EXPECT_EQ(formasMaiusculas(QStringLiteral("arroz")), QStringList{QStringLiteral("ARROZ")});
    EXPECT_EQ(formasMaiusculas(QStringLiteral("Pão")),
              (QStringList{QStringLiteral("PÃO"), QStringLiteral("PãO")}));
    EXPECT_EQ(formasMaiusculas(QStringLiteral("MAÇÃ")),
              (QStringList{QStringLiteral("MAÇÃ"), QStringLiteral("MAçã")}));
    EXPECT_EQ(formasMaiusculas(QStringLiteral("água sanitária")),
              (QStringList{QStringLiteral("ÁGUA SANITÁRIA"), QStringLiteral("áGUA SANITáRIA"),
                           QStringLiteral("ÁGUA SANITáRIA")}));
}

// Rows stored in any case, accented and not, searched on the store's engine.
class PesquisaTextoBancoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.openShared(store.data("T.mdb"), Database::Open::Create))
            << db.lastError().toStdString();
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER, NOME TEXT)"));
        db.exec(QStringLiteral("CREATE INDEX T_NOME ON T (UPPER(NOME))"));
        const char* const nomes[] = {"Pão francês", "PÃO DE QUEIJO",   "pãozinho",
                                     "PAOZINHO",    "SABÃO 100% COCO", "1000 GRAMAS",
                                     "ARROZ_TIPO1", "ARROZ TIPO 2",    "Feijão",
                                     "C:\\PASTA",   "Água Sanitária"};
        int id = 0;
        for (const char* nome : nomes)
            db.exec(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"),
                    {++id, QString::fromUtf8(nome)});
    }
    QList<int> achados(const QString& condicao, const QVariantList& valores) {
        QList<int> ids;
        QSqlQuery q = db.query(QStringLiteral("SELECT ID FROM T WHERE ") + condicao +
                                   QStringLiteral(" ORDER BY ID"),
                               valores);
        while (kv::proximaLinha(q))
            ids << q.value(0).toInt();
        return ids;
    }
    QList<int> achados(const QString& texto, bool inicio) {
        QVariantList valores;
        const QString c = condicaoTexto(QStringLiteral("NOME"), texto, inicio, valores);
        return achados(c, valores);
    }
    TestStore store;
    Database db;
};

TEST_F(PesquisaTextoBancoTest, FindsTheTextLiterallyInAnyCase) {
    const struct {
        const char* texto;
        bool inicio;
        QList<int> ids;
    } casos[] = {
        {"pão", true, {1, 2, 3}},
        {"PÃO DE", true, {2}},
        {"pao", true, {4}},
        {"ão", false, {1, 2, 3, 5, 9}},
        {"FEIJÃO", false, {9}},
        {"100%", false, {5}},
        {"z_t", false, {7}},
        {"ARROZ_", true, {7}},
        {"c:\\p", false, {10}},
        {"nada", false, {}},
        {"ÁGUA SANITÁRIA", false, {11}},
        {"água sanit", true, {11}},
        {"ua sanitária", false, {11}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(achados(QString::fromUtf8(c.texto), c.inicio), c.ids);
    }
}

TEST_F(PesquisaTextoBancoTest, FindsTheWholeTextInAnyCase) {
    const struct {
        const char* texto;
        QList<int> ids;
    } casos[] = {
        {"pão francês", {1}}, {"pão de queijo", {2}},   {"PÃOZINHO", {3}}, {"paozinho", {4}},
        {"pão", {}},          {"ÁGUA SANITÁRIA", {11}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QVariantList valores;
        const QString condicao =
            kv::condicaoIgual(QStringLiteral("NOME"), QString::fromUtf8(c.texto), valores);
        EXPECT_EQ(achados(condicao, valores), c.ids);
    }
}

// Accents and case aside: "pão" finds "PAO" and "PAO" finds "Pão", from the start or anywhere.
TEST_F(PesquisaTextoBancoTest, FindsTheTextWithAccentsAndCaseAside) {
    const struct {
        const char* texto;
        bool inicio;
        QList<int> ids;
    } casos[] = {
        {"pão", true, {1, 2, 3, 4}},    {"PAO", true, {1, 2, 3, 4}},
        {"paozinho", true, {3, 4}},     {"PÃO DE", true, {2}},
        {"feijao", false, {9}},         {"FRANCES", false, {1}},
        {"agua sanitaria", true, {11}}, {"Sanitária", false, {11}},
        {"100%", false, {5}},           {"z_t", false, {7}},
        {"c:\\p", false, {10}},         {"nada", false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QVariantList valores;
        const QString condicao = kv::condicaoSemAcento(
            QStringLiteral("NOME"), QString::fromUtf8(c.texto), c.inicio, valores);
        EXPECT_EQ(achados(condicao, valores), c.ids);
    }
}

// A person reads a list by its letters: accents and case do not put a name after Z, on both
// engines, and the code sorts the same way.
TEST_F(PesquisaTextoBancoTest, OrdersAsAPersonReads) {
    db.exec(QStringLiteral("DELETE FROM T"));
    const QStringList nomes = {
        QStringLiteral("ZEBRA"),  QStringLiteral("Águia"),        QStringLiteral("beto"),
        QStringLiteral("ÁLVARO"), QStringLiteral("Óleo de soja"), QStringLiteral("ÁGUA DE COCO"),
        QStringLiteral("ovo"),    QStringLiteral("Ameixa"),       QStringLiteral("çafra")};
    int id = 0;
    for (const QString& nome : nomes)
        db.exec(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"), {++id, nome});
    const QStringList esperada = {
        QStringLiteral("ÁGUA DE COCO"), QStringLiteral("Águia"), QStringLiteral("ÁLVARO"),
        QStringLiteral("Ameixa"),       QStringLiteral("beto"),  QStringLiteral("çafra"),
        QStringLiteral("Óleo de soja"), QStringLiteral("ovo"),   QStringLiteral("ZEBRA")};
    EXPECT_EQ(db.textos(QStringLiteral("SELECT NOME FROM T ORDER BY ") +
                        kv::ordemTexto(QStringLiteral("NOME"))),
              esperada);
    QStringList noCodigo = nomes;
    std::sort(noCodigo.begin(), noCodigo.end(), kv::antesNaOrdem);
    EXPECT_EQ(noCodigo, esperada);
}

// An index on the key serves a search by the start and the order, with no sort.
TEST_F(PesquisaTextoBancoTest, TheKeysIndexServesSearchAndOrder) {
    db.exec(QStringLiteral("CREATE INDEX T_CHAVE ON T (%1)").arg(kv::chaveTexto("NOME")));
    QVariantList valores;
    const QString sql =
        QStringLiteral("SELECT ID FROM T WHERE ") +
        kv::condicaoSemAcento(QStringLiteral("NOME"), QStringLiteral("pão"), true, valores) +
        QStringLiteral(" ORDER BY ") + kv::chaveTexto(QStringLiteral("NOME"));
    const kv::PlanoConsulta p = db.plano(sql, valores);
    EXPECT_EQ(p.indices, QStringList{QStringLiteral("T_CHAVE")}) << p.texto.toStdString();
    EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
    EXPECT_FALSE(p.texto.contains(QLatin1String("TEMP B-TREE"))) << p.texto.toStdString();
}

// A search by the start reads a range of the UPPER(column) index, accented text too.
TEST_F(PesquisaTextoBancoTest, ASearchByTheStartUsesTheIndex) {
    for (const char* texto : {"ARROZ", "pão"}) {
        SCOPED_TRACE(texto);
        QVariantList valores;
        const QString sql =
            QStringLiteral("SELECT ID FROM T WHERE ") +
            condicaoTexto(QStringLiteral("NOME"), QString::fromUtf8(texto), true, valores);
        kv::PlanoConsulta p = db.plano(sql, valores);
        // Each form of an accented text reads its own range.
        p.indices.removeDuplicates();
        EXPECT_EQ(p.indices, QStringList{QStringLiteral("T_NOME")}) << p.texto.toStdString();
        EXPECT_TRUE(p.varreduras.isEmpty()) << p.texto.toStdString();
    }
}

} // namespace
