#include "analysis/logs_mes.h"
#include "analysis/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "support/logs_teste.h"
#include "support/test_store.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(LogsMes, Caminhos) {
    TestStore store;
    const Paths& p = store.app().paths();
    const QString dados = store.dataFolder() + QLatin1Char('/');
    struct Caso {
        QDate dia;
        const char* mesAno;
    };
    // A year of four digits gives only its last two.
    for (const Caso& c : {Caso{{2024, 1, 31}, "0124"}, Caso{{2026, 12, 1}, "1226"},
                          Caso{{2000, 3, 10}, "0300"}, Caso{{1999, 10, 5}, "1099"}}) {
        EXPECT_EQ(mesAnoArquivo(c.dia), QLatin1String(c.mesAno));
        EXPECT_EQ(caminhoMesLogs(p, mesAnoArquivo(c.dia)),
                  dados + QLatin1String(c.mesAno) + QStringLiteral(".MDB"));
    }
    EXPECT_EQ(caminhoResumoAnual(p, 2024), dados + QStringLiteral("2024S.MDB"));
    EXPECT_EQ(caminhoResumoAnual(p, 2007), dados + QStringLiteral("2007S.MDB"));
    EXPECT_EQ(caminhoPesquisa(p, QDate(2024, 1, 5)), dados + QStringLiteral("P012024.mdb"));
    EXPECT_EQ(caminhoDiario(p, 7, QDate(2026, 3, 9)).toStdString(),
              (store.programFolder() + QStringLiteral("/LOG/CAIXA007/26030900.LOG")).toStdString());
    EXPECT_EQ(caminhoTrabalho(p, QStringLiteral("ESTAT3.MDB")),
              store.driveC() + QStringLiteral("/TVL/ESTAT3.MDB"));
}

TEST(LogsMes, Horas) {
    struct Caso {
        const char* digitada;
        const char* inicial; // nullptr: no hour
        const char* final;
    };
    const Caso casos[] = {
        {"00:01", "00:01:00", "00:01:59"},    {"23:59", "23:59:00", "23:59:59"},
        {"00:00", "00:00:00", "00:00:59"},    {" 9:05 ", "09:05:00", "09:05:59"},
        {"12:30:15", "12:30:15", "12:30:15"}, {"24:00", nullptr, nullptr},
        {"12:60", nullptr, nullptr},          {"", nullptr, nullptr},
        {"ab:cd", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        const QString d = QString::fromLatin1(c.digitada);
        const auto i = horaInicial(d);
        const auto f = horaFinal(d);
        if (!c.inicial) {
            EXPECT_FALSE(i.has_value()) << c.digitada;
            EXPECT_FALSE(f.has_value()) << c.digitada;
            continue;
        }
        EXPECT_EQ(i.value_or(QString()), QLatin1String(c.inicial)) << c.digitada;
        EXPECT_EQ(f.value_or(QString()), QLatin1String(c.final)) << c.digitada;
    }
}

// A small month: the rows each search case must find, by their ID.
class ListagemLogs : public ::testing::Test {
protected:
    void SetUp() override {
        const QDate d1(2026, 3, 10), d2(2026, 3, 11), d3(2026, 3, 12);
        const auto linha = [](int maquina, QDate data, const char* hora, const char* codigo,
                              const char* grupo, const char* ok, int operacao = 62) {
            LinhaLog l;
            l.maquina = maquina;
            l.data = data;
            l.hora = QString::fromLatin1(hora);
            l.codigo = QString::fromLatin1(codigo);
            l.grupo = QString::fromLatin1(grupo);
            l.ok = QString::fromLatin1(ok);
            l.operacao = operacao;
            return l;
        };
        const QList<LinhaLog> linhas = {
            // 1: first second of the day; 2: the day's last second.
            linha(1, d1, "00:00:30", "000000000001", "MERCEARIA", "NATAL-PASCOA-"),
            linha(7, d1, "23:59:59", "000000000002", "BEBIDAS", "NATAL ESPECIAL-"),
            // 3: a tender row of checkout 7; 4: an item of the group with an apostrophe.
            linha(7, d1, "10:00:00", "", "", "", 58),
            linha(2, d1, "10:00:00", "000000000003", "PAO D'AGUA", "PASCOA-"),
            // 5: the next day; 6: the same second as 4 on checkout 1, listed before it.
            linha(7, d2, "08:00:00", "000000000001", "MERCEARIA", "50%_OFF-"),
            linha(1, d1, "10:00:00", "000000000002", "BEBIDAS", ""),
            // 7: the start minute 00:01 of the day.
            linha(1, d1, "00:01:00", "", "", "", 7),
            // 8 and 9, a day apart: kept season names overlapping by a word, 8 holding
            // PRE-NATAL and ESPECIAL.
            linha(1, d3, "09:00:00", "000000000004", "MERCEARIA", "PRE-NATAL-ESPECIAL-"),
            linha(1, d3, "09:30:00", "000000000005", "MERCEARIA", "NATAL-ESPECIAL-"),
        };
        caminho = dir.filePath(QStringLiteral("0326.MDB"));
        gravarLogs(caminho, linhas);
        ASSERT_TRUE(abrirMesLogs(mes, caminho));
    }

    QList<int> ids(const FiltroLogs& f) {
        const auto c = consultaListagem(f, &mes);
        EXPECT_TRUE(c.has_value());
        QList<int> r;
        if (!c) return r;
        QSqlQuery q = mes.query(c->sql, c->valores);
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }

    QTemporaryDir dir;
    QString caminho;
    Database mes;
};

TEST_F(ListagemLogs, Selecoes) {
    struct Caso {
        const char* nome;
        FiltroLogs filtro;
        QList<int> ids; // in the listing's order
    };
    const QDate d1(2026, 3, 10), d2(2026, 3, 11);
    const auto filtro = [&](auto ajuste) {
        FiltroLogs f;
        f.de = d1;
        f.ate = d1;
        ajuste(f);
        return f;
    };
    const Caso casos[] = {
        {"whole day: 23:59 reaches 23:59:59", filtro([](FiltroLogs&) {}), {1, 7, 6, 4, 3, 2}},
        {"two days", filtro([&](FiltroLogs& f) { f.ate = d2; }), {1, 7, 6, 4, 3, 2, 5}},
        {"00:01 start leaves 00:00:30 out",
         filtro([](FiltroLogs& f) { f.horaDe = "00:01"; }),
         {7, 6, 4, 3, 2}},
        {"hours 10:00 to 10:00",
         filtro([](FiltroLogs& f) { f.horaDe = f.horaAte = "10:00"; }),
         {6, 4, 3}},
        {"checkout 7 only",
         filtro([&](FiltroLogs& f) {
             f.maquina = 7;
             f.ate = d2;
         }),
         {3, 2, 5}},
        {"group",
         filtro([](FiltroLogs& f) {
             f.setor = FiltroLogs::Setor::Grupo;
             f.grupo = "BEBIDAS";
         }),
         {6, 2}},
        {"group with an apostrophe",
         filtro([](FiltroLogs& f) {
             f.setor = FiltroLogs::Setor::Grupo;
             f.grupo = "PAO D'AGUA";
         }),
         {4}},
        {"no entry chosen: items only",
         filtro([](FiltroLogs& f) { f.setor = FiltroLogs::Setor::Nenhum; }),
         {1, 6, 4, 2}},
        {"products",
         filtro([&](FiltroLogs& f) {
             f.ate = d2;
             f.produtos = QStringList{"000000000001", "000000000003"};
         }),
         {1, 4, 5}},
        {"group and products: the group's rows of the period among the products",
         filtro([](FiltroLogs& f) {
             f.setor = FiltroLogs::Setor::Grupo;
             f.grupo = "MERCEARIA";
             f.produtos = QStringList{"000000000001", "000000000003"};
         }),
         {1}},
        {"season NATAL, whole name",
         filtro([](FiltroLogs& f) { f.sazonalidades = {"NATAL"}; }),
         {1}},
        {"season PASCOA, second of two",
         filtro([](FiltroLogs& f) { f.sazonalidades = {"pascoa"}; }),
         {1, 4}},
        {"seasons ticked together",
         filtro([&](FiltroLogs& f) {
             f.ate = d2;
             f.sazonalidades = {"NATAL ESPECIAL", "50%_OFF"};
         }),
         {2, 5}},
        {"season overlapping a kept name's end",
         filtro([](FiltroLogs& f) {
             f.de = f.ate = QDate(2026, 3, 12);
             f.sazonalidades = {"NATAL-ESPECIAL"};
             f.sazonalidadesConhecidas = {"PRE-NATAL", "NATAL-ESPECIAL", "ESPECIAL"};
         }),
         {9}},
        {"season inside a kept name and after another",
         filtro([](FiltroLogs& f) {
             f.de = f.ate = QDate(2026, 3, 12);
             f.sazonalidades = {"ESPECIAL"};
             f.sazonalidadesConhecidas = {"PRE-NATAL", "NATAL-ESPECIAL", "ESPECIAL"};
         }),
         {8}},
        {"season and checkout",
         filtro([](FiltroLogs& f) {
             f.maquina = 2;
             f.sazonalidades = {"PASCOA"};
         }),
         {4}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ids(c.filtro), c.ids) << c.nome;
}

TEST_F(ListagemLogs, HoraInvalida) {
    FiltroLogs f;
    f.de = f.ate = QDate(2026, 3, 10);
    f.horaAte = "25:00";
    EXPECT_FALSE(consultaListagem(f).has_value());
}

TEST(LogsMes, IndicesNumArquivoSemEles) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("0326.MDB"));
    {
        // The checkouts' own file: the table alone.
        Database db;
        ASSERT_TRUE(db.open(caminho, Database::Open::Create));
        db.exec(QStringLiteral(
            "CREATE TABLE LOGS (ID INTEGER PRIMARY KEY, MAQUINA INTEGER, DATA TEXT, HORA TEXT, "
            "COD_PRODUTO TEXT, DESCRICAO TEXT, UNIDADE TEXT, FORNECEDOR TEXT, GRUPO TEXT, "
            "PRECOCOMPRA INTEGER, PRECOVENDA INTEGER, QUANTIDADE REAL, TOTAL INTEGER, "
            "VALORRECEBIDO INTEGER, CODIGODAOPERACAO INTEGER, numerodocupom INTEGER, OK TEXT)"));
        EXPECT_TRUE(db.plano(QStringLiteral("SELECT MAX(MAQUINA) FROM LOGS")).indices.isEmpty());
    }
    for (int vez = 0; vez < 2; ++vez) {
        Database mes;
        QString erro;
        ASSERT_TRUE(abrirMesLogs(mes, caminho, &erro)) << erro.toStdString();
        EXPECT_EQ(mes.plano(QStringLiteral("SELECT MAX(MAQUINA) FROM LOGS")).indices,
                  QStringList{"LOGS_CAIXA"});
        EXPECT_EQ(mes.plano(QStringLiteral("SELECT ID FROM LOGS WHERE COD_PRODUTO = ?"),
                            {QStringLiteral("000000000001")})
                      .indices,
                  QStringList{"LOGS_PRODUTO"});
    }
}

TEST(LogsMes, AbrirFalha) {
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        const char* arquivo;
        bool semTabela; // a database without LOGS
    };
    for (const Caso& c :
         {Caso{"missing file", "0126.MDB", false}, Caso{"file without LOGS", "0226.MDB", true}}) {
        const QString caminho = dir.filePath(QLatin1String(c.arquivo));
        if (c.semTabela) {
            Database db;
            ASSERT_TRUE(db.open(caminho, Database::Open::Create));
            db.exec(QStringLiteral("CREATE TABLE OUTRA (A INTEGER)"));
        }
        Database mes;
        QString erro;
        EXPECT_FALSE(abrirMesLogs(mes, caminho, &erro)) << c.nome;
        EXPECT_FALSE(erro.isEmpty()) << c.nome;
        EXPECT_FALSE(mes.isOpen()) << c.nome;
    }
}

TEST(LogsMes, Modalidades) {
    TestStore store;
    const Paths& p = store.app().paths();
    EXPECT_FALSE(lerModalidades(p).has_value());
    struct Caso {
        QByteArray arquivo;
        QStringList modalidades;
    };
    const Caso casos[] = {
        {"DEBITO\r\nCREDITO\r\nTICKET\r\n", {"DEBITO", "CREDITO", "TICKET"}},
        {"  DEBITO  \nCREDITO", {"DEBITO", "CREDITO"}},
        // A blank line keeps its number; blank lines at the end are none.
        {"DEBITO\n\nTICKET\n\n\n", {"DEBITO", "", "TICKET"}},
        {"VALE REFEI\xc7\xc3O\n", {QStringLiteral("VALE REFEIÇÃO")}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        QFile f(store.data(QStringLiteral("SETUP_M.CFG")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.arquivo);
        f.close();
        EXPECT_EQ(lerModalidades(p).value_or(QStringList{"?"}), c.modalidades) << c.arquivo.data();
    }
}

TEST(LogsMes, BancosTrabalho) {
    TestStore store;
    const Paths& p = store.app().paths();
    const QStringList nomes = {"SERVLOG1.MDB", "SERVLOG2.MDB", "ESTAT1.MDB",
                               "ESTAT2.MDB",   "ESTAT3.MDB",   "ESTAT4.MDB"};
    QDir(store.driveC() + QStringLiteral("/TVL")).removeRecursively(); // made when missing
    QString erro;
    ASSERT_TRUE(recriarBancosTrabalho(p, &erro)) << erro.toStdString();
    // An earlier search's rows in every file.
    for (const QString& n : nomes) {
        Database db;
        ASSERT_TRUE(db.open(caminhoTrabalho(p, n))) << n.toStdString();
        const bool servlog = n.startsWith(QLatin1String("SERVLOG"));
        EXPECT_EQ(db.scalar(servlog ? "SELECT COUNT(*) FROM LOGS2"
                                    : "SELECT COUNT(*) FROM "
                                      "ESTATISTICA")
                      .toInt(),
                  0);
        db.exec(servlog ? "INSERT INTO LOGS2 (GRUPO, TOTAL) VALUES ('VELHO', 1)"
                        : "INSERT INTO ESTATISTICA (COD_PRODUTO, TOTAL) VALUES ('VELHO', 1)");
    }
    ASSERT_TRUE(recriarBancosTrabalho(p, &erro)) << erro.toStdString();
    for (const QString& n : nomes) {
        Database db;
        ASSERT_TRUE(db.open(caminhoTrabalho(p, n)));
        EXPECT_EQ(db.scalar(n.startsWith(QLatin1String("SERVLOG"))
                                ? "SELECT COUNT(*) FROM LOGS2"
                                : "SELECT COUNT(*) FROM ESTATISTICA")
                      .toInt(),
                  0)
            << n.toStdString();
    }
}

TEST(LogsMes, BancosTrabalhoFalham) {
    struct Caso {
        const char* nome;
        const char* bloqueio; // under the drive-C root: made a file or a folder
        bool pasta;
    };
    for (const Caso& c : {Caso{"C:\\TVL is a file", "TVL", false},
                          Caso{"a work file that cannot be removed", "TVL/ESTAT3.MDB", true}}) {
        TestStore store;
        const QString alvo = store.driveC() + QLatin1Char('/') + QLatin1String(c.bloqueio);
        QDir(alvo).removeRecursively();
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(alvo + QStringLiteral("/DENTRO")));
        } else {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QString erro;
        EXPECT_FALSE(recriarBancosTrabalho(store.app().paths(), &erro)) << c.nome;
        EXPECT_FALSE(erro.isEmpty()) << c.nome;
    }
}

} // namespace
} // namespace kv::test
