#include "labels/folha_pimaco.h"

#include "labels/ean13_etiquetas.h"
#include "labels/etiquetas.h"
#include "labels/relatorios_etiquetas.h"
#include "labels/schema.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

const QString kTabela = QStringLiteral("pimaco");

std::vector<RegistroPimaco> lerRegistros(Database& db, const QString& chave) {
    std::vector<RegistroPimaco> registros;
    QSqlQuery q = db.query(QStringLiteral("SELECT indice, COD_BARRAS, DESCRICAO, PRECO, imagem "
                                          "FROM pimaco WHERE TRABALHO = ? ORDER BY ID"),
                           {chave});
    while (proximaLinha(q)) {
        RegistroPimaco r;
        if (!q.value(0).isNull()) r.indice = q.value(0).toInt();
        r.codigoBarras = q.value(1).toString();
        r.descricao = q.value(2).toString();
        r.preco = q.value(3).toString();
        r.imagem = q.value(4).toByteArray();
        registros.push_back(r);
    }
    return registros;
}

} // namespace

FolhaPimaco imprimirPimaco6080(App& app, const std::vector<QString>& codigos,
                               const QString& inicial, const QString& quantidade, bool comPreco) {
    const auto recusar = [&app](const QString& mensagem, FolhaPimaco desfecho) {
        app.dialogs().message({mensagem, {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        return desfecho;
    };
    const NumeroDigitado n = lerNumeroDigitado(
        quantidade, {QStringLiteral("Qtd de etiqueta"), TipoNumero::Contagem, false, true});
    if (!n.ok()) return recusar(n.erro, FolhaPimaco::SemQuantidade);
    if (n.inteiro() < 1)
        return recusar(QStringLiteral("Preciso da quantidade de etiquetas!"),
                       FolhaPimaco::SemQuantidade);
    const NumeroDigitado primeira = lerNumeroDigitado(
        inicial, {QStringLiteral("N. inicial da etiqueta"), TipoNumero::Contagem, false, true});
    if (!primeira.ok()) return recusar(primeira.erro, FolhaPimaco::InicialRecusada);
    // Within the counts' limit, both fit an int.
    const int copias = int(n.inteiro());
    const int brancos = std::max(int(primeira.inteiro()) - 1, 0);
    Ampulheta ampulheta;
    const QString& maquina = app.state.nome_maquina;
    QString erro;
    Database pimaco;
    if (abrirPimaco(pimaco, app.paths(), &erro)) {
        try {
            Transaction t(pimaco);
            limparTrabalhosDaMaquina(pimaco, kTabela, maquina);
            const QString chave = novaChaveTrabalho(maquina);
            for (int indice = 1; indice <= brancos; ++indice)
                pimaco.exec(QStringLiteral("INSERT INTO pimaco (indice, TRABALHO) VALUES (?, ?)"),
                            {indice, chave});
            for (const QString& codigo : codigos) {
                // A code no longer in PRODUTOS (deleted since the list was read) has no label.
                const std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(app.mercado(), codigo);
                if (!p) continue;
                const QString codigoBarras = p->codigo.trimmed() + p->digito.trimmed();
                // A code that is not all digits has no picture; its label still shows the texts.
                const QByteArray figura = figuraEan13Etiqueta(codigoBarras);
                const QVariantList valores = {
                    codigoBarras, p->descricao,
                    comPreco ? QVariant(p->preco().toString()) : QVariant(),
                    figura.isEmpty() ? QVariant() : QVariant(figura), chave};
                for (int i = 0; i < copias; ++i)
                    pimaco.exec(QStringLiteral("INSERT INTO pimaco (COD_BARRAS, DESCRICAO, PRECO, "
                                               "imagem, TRABALHO) VALUES (?, ?, ?, ?, ?)"),
                                valores);
            }
            if (app.relatorios().emitir(montarPimaco6080(lerRegistros(pimaco, chave)),
                                        DestinoRelatorio::Janela, &erro)) {
                t.commit();
                return FolhaPimaco::Impressa;
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    ampulheta.desligar();
    mostrarErroRelatorio(app, erro);
    return FolhaPimaco::Falhou;
}

} // namespace kv
