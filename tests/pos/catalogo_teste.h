#pragma once

#include "analysis/schema.h"
#include "invoices/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "product/schema.h"
#include "registers/schema.h"
#include "startup/schema.h"
#include "support/arquivos_teste.h"
#include "support/test_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace kv::test {

// A product row as the fixtures write it; money in ten-thousandths, unset columns stay NULL.
struct ProdutoTeste {
    QString codigo;
    QString digito;
    QString descricao;
    QString unidade;
    QString situacao;
    qint64 precoVenda = 0;
    QVariant estoque;
    QString grupo;
    QString fornecedor;
    qint64 precoCompra = 0;
    int promocaoAtiva = 0;
    qint64 precoPromocao = 0;
    QVariant unit1;
    QVariant preco2;
    int usaComposicao = 0;
};

inline void inserirProduto(Database& db, const ProdutoTeste& p) {
    db.exec(QStringLiteral(
                "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                "SITUACAOTRIBUTARIA, PRECOVENDA, ESTOQUEATUAL, GRUPO, FORNECEDOR, PRECOCOMPRA, "
                "PROMOCAOATIVA, PRECOPROMOCAO, UNIT1, PRECO2, USA_COMPOSICAO, METODO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {p.codigo, p.digito, p.descricao, p.unidade, p.situacao, p.precoVenda, p.estoque,
             p.grupo, p.fornecedor, p.precoCompra, p.promocaoAtiva, p.precoPromocao, p.unit1,
             p.preco2, p.usaComposicao});
}

// Opens the store's main database with the product tables made, blank configuration items and
// an operator.
inline void prepararLoja(TestStore& store) {
    App& app = store.app();
    ASSERT_TRUE(
        store.abrirMercadoVazio({criarEsquemaMercado, criarEsquemaRegistros, criarEsquemaProdutos,
                                 criarEsquemaNotas, criarEsquemaAnalise}));
    app.state.itens_configuracao = QStringList(120, QString());
    app.state.nome_operador = QStringLiteral("1<MARIA>00020000");
}

// A store with the main database open and the product tables made.
class LojaTeste : public ::testing::Test {
protected:
    void SetUp() override { prepararLoja(store); }

    App& app() { return store.app(); }
    Database& db() { return store.app().mercado(); }
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }
    // A file under the drive-C root, by its path there ("TORVALE/DADOS/BASEPDV.TXT").
    QString c(const QString& caminho) const { return store.driveC() + QLatin1Char('/') + caminho; }

    static QByteArray ler(const QString& caminho) { return conteudoArquivo(caminho); }
    static void gravar(const QString& caminho, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int inteiro(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }

    TestStore store;
};

// Fields of an expected line, typed out: text in Windows-1252, blank padded and cut.
inline QByteArray campo(const QString& texto, int largura) {
    return fixedField(texto, largura);
}

// CR LF after each line.
inline QByteArray arquivo(const QList<QByteArray>& linhas) {
    QByteArray tudo;
    for (const QByteArray& l : linhas)
        tudo += l + "\r\n";
    return tudo;
}

// The checkout stand-in built beside the test programs.
struct SaidaStandin {
    int codigo = -1;
    QString saida;
    QString erro;
};
inline SaidaStandin rodarStandin(const QStringList& argumentos) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pdv-standin"), argumentos);
    SaidaStandin s;
    if (!p.waitForFinished(30000)) {
        s.erro = QStringLiteral("pdv-standin não terminou: ") + p.errorString();
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.saida = QString::fromUtf8(p.readAllStandardOutput());
    s.erro = QString::fromUtf8(p.readAllStandardError());
    return s;
}

} // namespace kv::test
