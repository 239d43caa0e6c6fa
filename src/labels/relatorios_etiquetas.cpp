#include "labels/relatorios_etiquetas.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/insercao_lotes.h"
#include "startup/app.h"

#include <QSqlQuery>
#include <QUuid>

namespace kv {

namespace {

// Between the machine's name and the job's own key; no machine name holds it.
constexpr QChar kSeparador = QLatin1Char('|');

const QString kInserirCreport = QStringLiteral(
    "INSERT INTO creport (CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, CAMPO6, TRABALHO) VALUES ");

// Every column is text; an invalid variant is Null.
QVariant valorCreport(const QVariant& v) {
    return v.isValid() && !v.isNull() ? QVariant(v.toString()) : QVariant();
}

} // namespace

QString novaChaveTrabalho(const QString& maquina) {
    return maquina + kSeparador + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void limparTrabalhosDaMaquina(Database& db, const QString& tabela, const QString& maquina) {
    const QString prefixo = maquina + kSeparador;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE SUBSTR(TRABALHO, 1, ?) = ?").arg(tabela),
            {prefixo.size(), prefixo});
}

TrabalhoCreport::TrabalhoCreport(Database& db, const QString& maquina)
    : db_(db), chave_(novaChaveTrabalho(maquina)) {
    limparTrabalhosDaMaquina(db_, QStringLiteral("creport"), maquina);
}

void TrabalhoCreport::escrever(const LinhaCreport& linha) {
    QVariantList valores;
    for (const QVariant& v : linha)
        valores << valorCreport(v);
    valores << chave_;
    db_.exec(QStringLiteral("%1(?, ?, ?, ?, ?, ?, ?)").arg(kInserirCreport), valores);
    ++linhas_;
}

void TrabalhoCreport::escrever(const std::vector<LinhaCreport>& linhas,
                               const std::function<void()>& passo) {
    InsercaoEmLotes lotes(db_, kInserirCreport, QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), 7,
                          qint64(linhas.size()));
    for (const LinhaCreport& linha : linhas) {
        for (const QVariant& v : linha)
            lotes.valor(valorCreport(v));
        lotes.valor(chave_);
        ++linhas_;
        if (passo) passo();
    }
}

void TrabalhoCreport::escreverSelecao(const QString& selecao, const QVariantList& valores) {
    linhas_ +=
        db_.execCount(QStringLiteral("INSERT INTO creport (TRABALHO, CAMPO1, CAMPO2, CAMPO3, "
                                     "CAMPO4, CAMPO5, CAMPO6) SELECT ?, S.* FROM (%1) S")
                          .arg(selecao),
                      QVariantList{chave_} + valores);
}

std::vector<LinhaCreport> lerTrabalho(Database& db, const QString& chave) {
    std::vector<LinhaCreport> linhas;
    QSqlQuery q = db.query(QStringLiteral("SELECT CAMPO1, CAMPO2, CAMPO3, CAMPO4, CAMPO5, CAMPO6 "
                                          "FROM creport WHERE TRABALHO = ? ORDER BY ID"),
                           {chave});
    while (proximaLinha(q)) {
        LinhaCreport l;
        for (int i = 0; i < 6; ++i)
            if (!q.value(i).isNull()) l[i] = q.value(i).toString();
        linhas.push_back(l);
    }
    return linhas;
}

LinhaCreport linhaPrateleira(const std::optional<ProdutoEtiqueta>& produto, const QVariant& preco,
                             bool cortarArroba) {
    LinhaCreport l;
    if (produto) {
        l[0] = produto->codigo.trimmed();
        l[1] = produto->digito.trimmed();
        l[2] = cortarArroba ? antesDaArroba(produto->descricao) : produto->descricao;
        l[3] = produto->unidade;
    }
    l[4] = preco;
    return l;
}

LinhaCreport linhaCartaz1(const ProdutoEtiqueta& produto) {
    LinhaCreport l;
    l[2] = produto.descricao.trimmed();
    // The poster is read by customers: the price with a decimal comma.
    l[3] = textoPrecoVirgula(produto.preco());
    return l;
}

LinhaCreport linhaCartaz2(const ProdutoEtiqueta& produto, const QString& comCodigo) {
    LinhaCreport l = linhaCartaz1(produto);
    l[4] = (produto.codigo.trimmed() + QLatin1Char(' ') + produto.digito.trimmed()).trimmed();
    l[5] = comCodigo.trimmed();
    return l;
}

bool executarRelatorio(App& app, Database& db, const ExecucaoRelatorio& execucao,
                       const QString& chave, QString* erro) {
    std::optional<Relatorio> relatorio;
    try {
        relatorio = montarModelo(execucao, lerTrabalho(db, chave), erro);
    } catch (const DbError& e) {
        if (erro) *erro = e.message();
        return false;
    }
    return relatorio && app.relatorios().emitir(*relatorio, execucao.destino, erro);
}

bool imprimirTrabalho(App& app,
                      const std::function<ExecucaoRelatorio(TrabalhoCreport&)>& escrever) {
    Ampulheta ampulheta;
    Database& db = app.mercado();
    QString erro;
    try {
        Transaction t(db);
        TrabalhoCreport trabalho(db, app.state.nome_maquina);
        const ExecucaoRelatorio execucao = escrever(trabalho);
        if (executarRelatorio(app, db, execucao, trabalho.chave(), &erro)) {
            t.commit();
            return true;
        }
    } catch (const DbError& e) {
        erro = e.message();
    }
    ampulheta.desligar();
    mostrarErroRelatorio(app, erro);
    return false;
}

void mostrarErroRelatorio(App& app, const QString& erro) {
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro,
                           QString::fromLatin1(kTituloPellaro));
}

bool lojaQuiba(const App& app) {
    return app.item(1).toUpper().contains(QLatin1String("QUIBA"));
}

QString modeloCodigoBarras(const App& app) {
    if (lojaQuiba(app)) return QStringLiteral("ETCODQUI.rpt");
    return QStringLiteral("ETCOD") + app.item(22).trimmed() + QStringLiteral(".rpt");
}

} // namespace kv
