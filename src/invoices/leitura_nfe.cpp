#include "invoices/leitura_nfe.h"

#include "invoices/nota_trabalho.h"
#include "invoices/registros_nota.h"
#include "platform/db.h"
#include "platform/grid_model.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "startup/utilities.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kv::leitura_nfe {

namespace c = col_nota;
using regras_nota::formatarQuantidade;

namespace {

const QString kZeros = QStringLiteral("000000000000");

QString ultimos13(const QString& texto) {
    return (kZeros + texto).right(13);
}

bool semGtin(const QString& codigo) {
    return codigo.trimmed().compare(QLatin1String("SEM GTIN"), Qt::CaseInsensitive) == 0;
}

// A barcode of the item that can name a product: not empty, not a 14-digit box code, not
// "SEM GTIN", a number above 0.
bool codigoDeBarrasUsavel(const QString& codigo) {
    const QString t = codigo.trimmed();
    return !t.isEmpty() && t.size() < 14 && !semGtin(t) && numeroInicial(t) != QLatin1String("0");
}

} // namespace

QString mascaraCnpj(const QString& cnpjcpf) {
    const QString s = cnpjcpf.trimmed();
    // A rural producer issues under a CPF: it keeps a CPF's mask, as the suppliers' listings
    // show it, and its own eleven digits.
    if (s.size() == 11 && somenteDigitos(s) == s) return mascaraCnpjCpf(s);
    return s.mid(0, 2) + QLatin1Char('.') + s.mid(2, 3) + QLatin1Char('.') + s.mid(5, 3) +
           QLatin1Char('/') + s.mid(8, 4) + QLatin1Char('-') + s.right(2);
}

QString codigoSemSeparadores(const QString& cProd) {
    QString limpo = cProd;
    for (QChar ch : {u'-', u' ', u'/', u'\\', u'.', u','})
        limpo.remove(ch);
    return limpo.trimmed();
}

QString numeroInicial(const QString& codigo) {
    const QString t = codigo.trimmed();
    int fim = 0;
    while (fim < t.size() && t.at(fim).isDigit())
        ++fim;
    QString numero = t.left(fim);
    while (numero.size() > 1 && numero.startsWith(QLatin1Char('0')))
        numero.remove(0, 1);
    return numero.isEmpty() ? QStringLiteral("0") : numero;
}

double fatorDaDescricao(const QString& xProd) {
    const QString texto = xProd.toUpper();
    const qsizetype x = texto.lastIndexOf(QLatin1Char('X'));
    if (x <= 0) return 1;
    const qsizetype branco = texto.lastIndexOf(QLatin1Char(' '), x - 1);
    const double n = valorNumerico(QStringView(texto).mid(branco + 1, x - branco - 1));
    return n > 0 ? n : 1;
}

double fatorEmbalagem(const ItemNfe& item, bool converterUnidade) {
    if (converterUnidade) {
        const double qCom = valorNumerico(item.qCom);
        if (qCom != 0) return valorNumerico(item.qTrib) / qCom;
    }
    return fatorDaDescricao(item.xProd);
}

ValorItem valorDoItem(const ItemNfe& item, const OpcoesNota& opcoes) {
    ValorItem v;
    v.valor = Money::readNumber(item.vProd);
    if (opcoes.somarIpi) v.valor += Money::readNumber(item.vIPI);
    if (opcoes.somarIcmsSt)
        v.valor += Money::readNumber(item.vICMSST) + Money::readNumber(item.vFCPST);
    if (opcoes.outrosValores)
        v.desconto = Money::readNumber(item.vDesc) - Money::readNumber(item.vOutro);
    if (v.desconto > Money()) v.valor -= v.desconto;
    if (opcoes.comporOutros) v.valor += Money::readNumber(item.vOutro);
    return v;
}

namespace {

// The SQL of the links' condition on the item code, the same for every code.
QString condicaoVinculo() {
    QVariantList valores;
    return condicaoCodigoDoFornecedor(QStringLiteral("0"), valores);
}

} // namespace

CasadorItens::CasadorItens(Database& db, qint64 fornecedor)
    : fornecedor_(fornecedor),
      vinculo_(db.prepare(QStringLiteral("SELECT COD_PRODUTO FROM CODIGODOFORNECEDOR WHERE "
                                         "CODIGO = ? AND ") +
                          condicaoVinculo() + QStringLiteral(" LIMIT 1"))),
      produto_(db.prepare(QStringLiteral(
          "SELECT COD_PRODUTO, DESCRICAO, GRUPO, UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, "
          "PERCENTUALLUCRO, SITUACAOTRIBUTARIA, PROMOCAOATIVA, PRECOPROMOCAO, CFOP, GENERO "
          "FROM PRODUTOS WHERE COD_PRODUTO = ?"))) {}

std::optional<QString> CasadorItens::vinculo(const QString& codigoItem) {
    QVariantList valores{fornecedor_};
    condicaoCodigoDoFornecedor(codigoItem, valores);
    for (int i = 0; i < valores.size(); ++i)
        vinculo_.bindValue(i, valores.at(i));
    runPrepared(vinculo_);
    std::optional<QString> produto;
    if (proximaLinha(vinculo_)) produto = vinculo_.value(0).toString().trimmed();
    vinculo_.finish();
    return produto;
}

std::optional<ProdutoNota> CasadorItens::produto(const QString& codigo) {
    if (codigo.isEmpty()) return std::nullopt;
    produto_.bindValue(0, codigo);
    runPrepared(produto_);
    std::optional<ProdutoNota> p;
    if (proximaLinha(produto_)) {
        const QSqlQuery& q = produto_;
        p = ProdutoNota{q.value(0).toString().trimmed(), q.value(1).toString(),
                        q.value(2).toString(),           q.value(3).toString(),
                        q.value(4).toDouble(),           Money::fromDb(q.value(5)),
                        Money::fromDb(q.value(6)),       q.value(7).toDouble(),
                        q.value(8).toString().trimmed(), q.value(9).toLongLong(),
                        Money::fromDb(q.value(10)),      q.value(11).toString().trimmed(),
                        q.value(12).toString().trimmed()};
    }
    produto_.finish();
    return p;
}

Casamento CasadorItens::casar(const ItemNfe& item) {
    Casamento m;
    const QString limpo = codigoSemSeparadores(item.cProd);
    if (limpo.isEmpty()) {
        if (codigoDeBarrasUsavel(item.cEAN)) {
            m.coluna1 = ultimos13(item.cEAN.trimmed());
            m.codigo = m.coluna1.left(12);
        }
    } else {
        // The code however a link stored it: with or without its separators, and an all-digit
        // code with or without its leading zeros. A code with letters is its own item: "1208B"
        // is never the item "1208", whose product it would take stock and cost from.
        if (const auto ligado = vinculo(codigoDoFornecedorLimpo(item.cProd))) {
            m.coluna1 = ultimos13(*ligado);
            m.codigo = (kZeros + m.coluna1.left(12).trimmed()).right(12);
            m.produto = produto(m.codigo);
            return m;
        }
        if (codigoDeBarrasUsavel(item.cEAN)) {
            m.coluna1 = ultimos13(numeroInicial(item.cEAN));
            m.codigo = m.coluna1.left(12);
            if ((m.produto = produto(m.codigo))) return m;
        }
        if (codigoDeBarrasUsavel(item.cEANTrib)) {
            m.coluna1 = ultimos13(item.cEANTrib.trimmed());
            m.codigo = m.coluna1.left(12);
        } else {
            m.coluna1.clear();
            m.codigo.clear();
        }
    }
    if (!m.codigo.isEmpty()) m.produto = produto(m.codigo.rightJustified(12, QLatin1Char('0')));
    return m;
}

QStringList quantidadesArredondadas(const NfeLida& nfe) {
    QStringList linhas;
    for (int i = 0; i < nfe.itens.size(); ++i) {
        const double qCom = valorNumerico(nfe.itens.at(i).qCom);
        if (std::abs(qCom - arredondarQuantidade(qCom)) < 1e-9) continue;
        linhas << QStringLiteral("Item %1: %2 → %3")
                      .arg(i + 1)
                      .arg(nfe.itens.at(i).qCom.trimmed(),
                           formatarQuantidade(arredondarQuantidade(qCom)));
    }
    return linhas;
}

QStringList grupos(Database& db) {
    return db.textos(QStringLiteral("SELECT DESCRICAO FROM GRUPOS WHERE DESCRICAO IS NOT NULL "
                                    "ORDER BY ") +
                     ordemTexto(QStringLiteral("DESCRICAO")));
}

std::vector<int> preencherItens(NotaTrabalho& nota, Database& db, const NfeLida& nfe,
                                qint64 fornecedor, const OpcoesNota& opcoes) {
    GridModel& g = nota.celulas();
    const QStringList descricoes = grupos(db);
    const QStringList gruposNovo = QStringList{QStringLiteral(" ")} + descricoes;
    CasadorItens casador(db, fornecedor);
    std::vector<int> novos;
    QStringList celulas;
    celulas.reserve(c::Total);
    const bool custoMedio = nota.opcoes().custoMedio;
    for (const ItemNfe& item : nfe.itens) {
        const int linha = nota.adicionarItem();
        const Casamento m = casador.casar(item);
        const ProdutoNota* p = m.produto ? &*m.produto : nullptr;
        const double fator = fatorEmbalagem(item, opcoes.converterUnidade);
        const double qCom = arredondarQuantidade(valorNumerico(item.qCom));
        // A factor that is not positive shows the quantity in its place.
        const double unidades = arredondarQuantidade(fator > 0 ? fator : qCom);
        const double total = regras_nota::quantidadeTotal(unidades, qCom);
        const ValorItem v = valorDoItem(item, opcoes);
        const Money custo = regras_nota::custoUnitario(v.valor, total).rounded(2);
        const Money custoAnterior =
            p ? p->precoCompra.rounded(2)
              : (fator > 0 && total > 0
                     ? regras_nota::custoUnitario(Money::readNumber(item.vProd), total)
                     : Money::readNumber(item.vUnCom))
                    .rounded(2);
        // A product not registered has no stock, so its average cost is its unit cost.
        const double estoque = p ? arredondarQuantidade(p->estoque) : 0;
        const Money venda = p ? p->precoVenda.rounded(2) : Money();

        celulas.clear();
        for (int col = 1; col <= c::Total; ++col)
            celulas << QString();
        const auto pos = [&](int col) -> QString& { return celulas[col - 1]; };
        pos(c::Codigo) = m.coluna1;
        pos(c::CodFornecedor) = item.cProd;
        pos(c::Descricao) = p ? p->descricao : item.xProd;
        pos(c::Unidade) = p && !p->unidade.trimmed().isEmpty() ? p->unidade : item.uCom;
        pos(c::UnEmbalagem) = formatarQuantidade(unidades);
        pos(c::Quantidade) = formatarQuantidade(qCom);
        pos(c::QtTotal) = formatarQuantidade(total);
        pos(c::VUnitario) = custo.toString(2);
        pos(c::VTotal) = v.valor.toString(2);
        pos(c::EmEstoque) = formatarQuantidade(estoque);
        pos(c::CustoAnterior) = custoAnterior.toString(2);
        pos(c::Desconto) = v.desconto.toString(2);
        // The row's recalculation, which leaves a row without a code as it is.
        pos(c::CustoMedio) = (custoMedio && !m.coluna1.trimmed().isEmpty()
                                  ? regras_nota::custoMedio(v.valor, total, estoque, custoAnterior)
                                  : Money())
                                 .toString(2);
        pos(c::VendaAtual) = venda.toString(2);
        pos(c::PercLucro) =
            regras_nota::formatarPercentual(regras_nota::percentualLucro(custo, venda));
        pos(c::VSugerido) = pos(c::VendaAtual);
        pos(c::Reservado) = QStringLiteral("0");
        pos(c::Aliquota) = p ? p->situacaoTributaria : item.pICMS;
        if (p && p->precoPromocao > Money()) pos(c::VPromocao) = p->precoPromocao.toString(2);
        pos(c::Pis) = item.vPIS;
        pos(c::Cofins) = item.vCOFINS;
        pos(c::Ipi) = QString::number(valorNumerico(item.vIPI));
        pos(c::Cfop) = p && opcoes.manterCfopCst && !p->cfop.isEmpty() ? p->cfop : item.cfop;
        pos(c::Cst) = p && opcoes.manterCfopCst && !p->genero.isEmpty() ? p->genero : item.CST;
        pos(c::Ncm) = item.NCM;
        pos(c::BaseIcms) = item.vBC;
        pos(c::ValorIcms) = item.vICMS;
        pos(c::Cest) = item.CEST;
        pos(c::IcmsSt) = item.vICMSST;
        g.setRowTexts(linha, celulas);

        const bool grupoConhecido = p && descricoes.contains(p->grupo);
        g.setCellType(linha, c::Grupo, CellType::ComboBox,
                      grupoConhecido ? QStringList{p->grupo} : gruposNovo);
        g.setText(linha, c::Grupo, grupoConhecido ? p->grupo : QStringLiteral(" "));
        if (p && !pos(c::VPromocao).isEmpty()) nota.marcarPromocao(linha, p->promocaoAtiva == 1);
        if (!p) {
            nota.marcarProdutoNovo(linha);
            novos.push_back(linha);
        }
    }
    nota.criaTotais();
    return novos;
}

std::optional<QString> notaRecusada(const NfeLida& nfe, const QString& arquivo) {
    struct Campo {
        const char* nome;
        const QString* texto;
        TipoNumero tipo;
    };
    const auto recusa = [&](const QString& onde, const QString& oque) {
        return QStringLiteral("O arquivo %1%2: %3. A nota não foi lida.")
            .arg(QDir::toNativeSeparators(arquivo),
                 onde.isEmpty() ? QString() : QStringLiteral(", ") + onde, oque);
    };
    const auto alem = [&](const QString& onde, const QString& oque, TipoNumero tipo) {
        return recusa(onde, QStringLiteral("%1 passa do maior valor aceito (%2)")
                                .arg(oque, limiteDigitado(tipo).toString(
                                               tipo == TipoNumero::Quantidade ? 0 : 2)));
    };
    // The NF-e writes plain decimals, never negative; an absent value reads as 0.
    // The invoice writes its decimals with a point: "12,50" would be read as 12.
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const auto conferir = [&](const QString& onde,
                              std::initializer_list<Campo> campos) -> std::optional<QString> {
        for (const Campo& c : campos) {
            const QString t = c.texto->trimmed();
            if (t.isEmpty()) continue;
            const QString oque =
                QLatin1String(c.nome) + QStringLiteral(" \"") + t + QLatin1Char('"');
            if (!numero.match(t).hasMatch())
                return recusa(onde, oque + QStringLiteral(" não é um número"));
            if (t.startsWith(QLatin1Char('-')) && valorNumerico(t) != 0)
                return recusa(onde, oque + QStringLiteral(" é negativo"));
            if (regras_nota::alemDoLimite(t, c.tipo))
                return alem(onde, QLatin1String(c.nome) + QStringLiteral(" ") + t, c.tipo);
        }
        return std::nullopt;
    };
    const QDate emissao = QDate::fromString(nfe.dEmi.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!emissao.isValid() || (nfe.dEmi.size() > 10 && nfe.dEmi.at(10) != QLatin1Char(' ')))
        return recusa(QString(),
                      QStringLiteral("data de emissão \"%1\" inválida").arg(nfe.dEmi.trimmed()));
    constexpr TipoNumero dinheiro = TipoNumero::Dinheiro;
    if (auto erro = conferir(QStringLiteral("totais"), {{"vProd", &nfe.vProd, dinheiro},
                                                        {"vICMS", &nfe.vICMS, dinheiro},
                                                        {"vIPI", &nfe.vIPI, dinheiro},
                                                        {"vNF", &nfe.vNF, dinheiro}}))
        return erro;
    // In a double: each value is below the limit, so no sum of the items overflows it.
    double soma = 0;
    for (qsizetype n = 0; n < nfe.itens.size(); ++n) {
        const ItemNfe& i = nfe.itens.at(n);
        const QString onde = QStringLiteral("item %1").arg(n + 1);
        static const QRegularExpression inteiro(QStringLiteral("^\\d{1,3}$"));
        const QString nItem = i.nItem.trimmed();
        if (!inteiro.match(nItem).hasMatch() || nItem.toInt() < 1 ||
            nItem.toInt() > kMaximoItensNfe)
            return recusa(onde, QStringLiteral("número do item \"%1\" inválido").arg(nItem));
        if (auto erro = conferir(onde, {{"qCom", &i.qCom, TipoNumero::Quantidade},
                                        {"qTrib", &i.qTrib, TipoNumero::Quantidade},
                                        {"vProd", &i.vProd, dinheiro},
                                        {"vUnCom", &i.vUnCom, dinheiro},
                                        {"vDesc", &i.vDesc, dinheiro},
                                        {"vOutro", &i.vOutro, dinheiro},
                                        {"pICMS", &i.pICMS, TipoNumero::Percentual},
                                        {"vBC", &i.vBC, dinheiro},
                                        {"vICMS", &i.vICMS, dinheiro},
                                        {"vICMSST", &i.vICMSST, dinheiro},
                                        {"vFCPST", &i.vFCPST, dinheiro},
                                        {"vIPI", &i.vIPI, dinheiro},
                                        {"vPIS", &i.vPIS, dinheiro},
                                        {"vCOFINS", &i.vCOFINS, dinheiro}}))
            return erro;
        for (const QString* v : {&i.vProd, &i.vIPI, &i.vICMSST, &i.vFCPST, &i.vOutro})
            soma += valorNumerico(*v);
        if (soma > limiteDigitado(dinheiro).toDoubleForRatio())
            return alem(onde, QStringLiteral("a soma dos valores dos itens até ele"), dinheiro);
    }
    return std::nullopt;
}

namespace {

std::optional<NfeLida> lerArquivoXml(const QString& arquivo, QString* erro) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = f.errorString();
        return std::nullopt;
    }
    const QByteArray xml = f.readAll();
    // A download cut short leaves the file empty.
    if (xml.trimmed().isEmpty()) {
        *erro = QStringLiteral("o arquivo está vazio");
        return std::nullopt;
    }
    return lerXmlNfe(xml, erro);
}

// An item's values as the grid takes them, in the order the monitor writes them: numbers are
// compared as numbers ("12.0000" is 12), codes as texts. The description is left out: a
// monitor may spell it its own way, and the values after it show a cut in it.
struct CampoConferido {
    const char* nome;
    QString ItemNfe::*campo;
    bool numero;
};
const CampoConferido kCamposConferidos[] = {
    {"nItem", &ItemNfe::nItem, true},     {"cProd", &ItemNfe::cProd, false},
    {"cEAN", &ItemNfe::cEAN, false},      {"cEANTrib", &ItemNfe::cEANTrib, false},
    {"uCom", &ItemNfe::uCom, false},      {"qCom", &ItemNfe::qCom, true},
    {"qTrib", &ItemNfe::qTrib, true},     {"vProd", &ItemNfe::vProd, true},
    {"vUnCom", &ItemNfe::vUnCom, true},   {"vDesc", &ItemNfe::vDesc, true},
    {"vOutro", &ItemNfe::vOutro, true},   {"cfop", &ItemNfe::cfop, false},
    {"NCM", &ItemNfe::NCM, false},        {"CEST", &ItemNfe::CEST, false},
    {"CST", &ItemNfe::CST, false},        {"pICMS", &ItemNfe::pICMS, true},
    {"vBC", &ItemNfe::vBC, true},         {"vICMS", &ItemNfe::vICMS, true},
    {"vICMSST", &ItemNfe::vICMSST, true}, {"vFCPST", &ItemNfe::vFCPST, true},
    {"vIPI", &ItemNfe::vIPI, true},       {"vPIS", &ItemNfe::vPIS, true},
    {"vCOFINS", &ItemNfe::vCOFINS, true}};

// What an answer with the key of `xml` lacks to be its whole invoice. The monitor writes the
// total before the items and each item's values in turn, so an answer cut short has fewer items,
// another total, or an item (the last one written) whose values are missing or cut.
std::optional<QString> faltaNaResposta(const NfeLida& resposta, const NfeLida& xml) {
    if (resposta.itens.size() != xml.itens.size())
        return QStringLiteral("traz %1 dos %2 itens")
            .arg(resposta.itens.size())
            .arg(xml.itens.size());
    if (Money::readNumber(resposta.vNF) != Money::readNumber(xml.vNF))
        return QStringLiteral("traz o total \"%1\" e o arquivo, %2")
            .arg(resposta.vNF.trimmed(), Money::readNumber(xml.vNF).toString(2));
    for (qsizetype i = 0; i < xml.itens.size(); ++i) {
        for (const CampoConferido& c : kCamposConferidos) {
            const QString& lido = resposta.itens.at(i).*c.campo;
            const QString& doArquivo = xml.itens.at(i).*c.campo;
            const bool iguais = c.numero ? valorNumerico(lido) == valorNumerico(doArquivo)
                                         : lido.simplified() == doArquivo.simplified();
            if (!iguais)
                return QStringLiteral("o item %1 traz %2 \"%3\" e o arquivo, \"%4\"")
                    .arg(i + 1)
                    .arg(QLatin1String(c.nome), lido.trimmed(), doArquivo.trimmed());
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> respostaDeOutroArquivo(const NfeLida& resposta, const QString& arquivo) {
    const QString nome = QDir::toNativeSeparators(arquivo);
    QString erro;
    const std::optional<NfeLida> xml = lerArquivoXml(arquivo, &erro);
    if (!xml)
        return QStringLiteral("O arquivo %1 não pôde ser conferido com a resposta do monitor de "
                              "NF-e: %2. A nota não foi lida.")
            .arg(nome, erro);
    if (xml->chNFe.trimmed() != resposta.chNFe.trimmed())
        return QStringLiteral("O monitor de NF-e respondeu com a NFe de chave %1, que não é a do "
                              "arquivo %2. A nota não foi lida: tente de novo.")
            .arg(resposta.chNFe, nome);
    if (const auto falta = faltaNaResposta(resposta, *xml))
        return QStringLiteral(
                   "A resposta do monitor de NF-e para o arquivo %1 está incompleta: %2. "
                   "A nota não foi lida: tente de novo.")
            .arg(nome, *falta);
    return std::nullopt;
}

bool respostaPorTerminar(const QByteArray& resposta, const QString& arquivo) {
    if (resposta.isEmpty()) return true;
    if (!resposta.startsWith("OK:")) return false;
    QString erro;
    const std::optional<NfeLida> lida = lerRespostaNfe(resposta, arquivo, &erro);
    if (!lida) return false;
    const std::optional<NfeLida> xml = lerArquivoXml(arquivo, &erro);
    if (!xml) return false;
    const QString chave = lida->chNFe.trimmed();
    if (chave != xml->chNFe.trimmed()) return xml->chNFe.trimmed().startsWith(chave);
    return faltaNaResposta(*lida, *xml).has_value();
}

std::optional<QStringList> codigosVazios(Database& db) {
    std::vector<qint64> codigos;
    bool algum = false;
    QSqlQuery q = db.stream(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS"));
    while (proximaLinha(q)) {
        algum = true;
        const QString t = q.value(0).toString().trimmed();
        bool ok = false;
        const qint64 k = t.toLongLong(&ok);
        if (ok && k > 0) codigos.push_back(k);
    }
    if (!algum) return std::nullopt;
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());

    QSet<qint64> inativos;
    for (const QString& t : db.textos(QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS_INATIVOS")))
        inativos.insert(t.toLongLong());

    constexpr int kMaximo = 101;
    QStringList lista;
    const auto oferecer = [&](qint64 codigo) {
        if (inativos.contains(codigo)) return false;
        const QString texto = QString::number(codigo);
        lista << texto + digito_ean13(texto.rightJustified(12, QLatin1Char('0')));
        return true;
    };
    qint64 proximo = 1;
    for (const qint64 k : codigos) {
        for (; proximo < k && lista.size() < kMaximo; ++proximo)
            oferecer(proximo);
        if (lista.size() >= kMaximo) return lista;
        proximo = k + 1;
    }
    // The first code after the highest that was never deactivated.
    while (!oferecer(proximo))
        ++proximo;
    return lista;
}

namespace {

std::optional<Fornecedor> primeiroFornecedor(QSqlQuery q) {
    if (!proximaLinha(q)) return std::nullopt;
    return Fornecedor{q.value(0).toLongLong(), q.value(1).toString().trimmed(),
                      q.value(2).toString().trimmed()};
}

} // namespace

std::optional<Fornecedor> fornecedorPorCnpj(Database& db, const QString& cnpj) {
    const QString d = somenteDigitos(cnpj);
    if (d.isEmpty()) return std::nullopt;
    return primeiroFornecedor(db.query(
        QStringLiteral("SELECT CODIGO, CGC, FANTASIA FROM FORNECEDORES WHERE REPLACE(REPLACE("
                       "REPLACE(REPLACE(CGC, '.', ''), '/', ''), '-', ''), ' ', '') = ? "
                       "ORDER BY CODIGO LIMIT 1"),
        {d}));
}

std::optional<Fornecedor> fornecedorPorFantasia(Database& db, const QString& inicio) {
    QVariantList valores;
    const QString condicao =
        condicaoTexto(QStringLiteral("FANTASIA"), inicio.trimmed(), true, valores);
    return primeiroFornecedor(
        db.query(QStringLiteral("SELECT CODIGO, CGC, FANTASIA FROM FORNECEDORES WHERE %1 "
                                "ORDER BY %2, CODIGO LIMIT 1")
                     .arg(condicao, ordemTexto(QStringLiteral("FANTASIA"))),
                 valores));
}

QStringList linhasFornecedores(Database& db) {
    QStringList linhas{QStringLiteral("  ")};
    QSqlQuery q =
        db.query(QStringLiteral("SELECT FANTASIA, RAZAOSOC, CGC, CODIGO FROM FORNECEDORES "
                                "ORDER BY ") +
                 ordemTexto(QStringLiteral("COALESCE(FANTASIA, '')")) + QStringLiteral(", CODIGO"));
    const auto campo = [](const QVariant& v, int largura) {
        return v.toString().left(largura).leftJustified(largura);
    };
    while (proximaLinha(q))
        linhas << campo(q.value(0), 20) + QLatin1Char(' ') + campo(q.value(1), 30) +
                      QLatin1Char(' ') + campo(q.value(2), 20) + QLatin1Char(' ') +
                      QString::number(q.value(3).toLongLong());
    return linhas;
}

qint64 codigoDaLinha(const QString& linha) {
    const QString t = linha.trimmed();
    return t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1).toLongLong();
}

kv::Fornecedor fornecedorDoEmitente(const NfeLida& nfe) {
    kv::Fornecedor f;
    f.cgc = mascaraCnpj(nfe.CNPJCPF);
    f.ie = nfe.IE;
    f.razaosoc = nfe.xNome;
    f.fantasia = nfe.xFant;
    f.endereco = nfe.xLgr + QStringLiteral(", ") + nfe.nro;
    f.bairro = nfe.xBairro;
    f.cidade = nfe.xMun;
    f.cep = nfe.CEP;
    f.uf = nfe.UF;
    f.telefone = nfe.Fone;
    return f;
}

bool chaveLancada(Database& db, const QString& chave) {
    const QString k = chave.trimmed();
    if (k.isEmpty()) return false;
    return db.scalar(QStringLiteral("SELECT 1 FROM XML_ENTRADA WHERE XML_ENTRADA = ? LIMIT 1"), {k})
        .isValid();
}

bool nfeLancada(Database& db, const QString& chave) {
    const QString k = chave.trimmed();
    if (chaveLancada(db, k)) return true;
    if (k.size() != 44 || somenteDigitos(k) != k) return false;
    // The key: state (2), year and month (4), CNPJ (14), model (2), series (3), number (9)...
    return notaJaLancada(db, k.mid(6, 14), QString::number(k.mid(25, 9).toLongLong()),
                         QString::number(k.mid(22, 3).toInt()));
}

std::optional<QString> validarCodigo(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() >= 14) return std::nullopt;
    for (QChar ch : t)
        if (!ch.isDigit()) return std::nullopt;
    if (numeroInicial(t) == QLatin1String("0")) return std::nullopt;
    const QString s = t.rightJustified(13, QLatin1Char('0'));
    const QString d = digito_ean13(s.left(12));
    if (s.right(1) == d) return s.left(12) + d;
    if (t.size() < 13) {
        const QString codigo = s.right(12);
        return codigo + digito_ean13(codigo);
    }
    return std::nullopt;
}

} // namespace kv::leitura_nfe
