#include "product/importacao_precos.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace kv {

namespace {

// The cells in use, counted from 1 as CFG_IMP.TXT's lines.
constexpr int kCelulaCusto = 2;
constexpr int kCelulaVenda = 3;
constexpr int kCelulaCodigo = 4;

QString nomeArquivo(const QString& arquivo) {
    return QDir::toNativeSeparators(arquivo);
}

QString naLinha(const QString& arquivo, int linha) {
    return QStringLiteral("%1, linha %2: ").arg(nomeArquivo(arquivo)).arg(linha);
}

QString naoEncontrado(const QString& arquivo) {
    return QStringLiteral("Arquivo não encontrado: ") + nomeArquivo(arquivo);
}

// A whole number of digits, blanks around it allowed; -1 otherwise.
int numeroDaCelula(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 6) return -1;
    for (const QChar c : t)
        if (!c.isDigit()) return -1;
    return t.toInt();
}

bool lerCampo(const QString& celula, CampoImportacao& campo) {
    const qsizetype mais = celula.indexOf(QLatin1Char('+'));
    if (mais < 0) return false;
    campo.inicio = numeroDaCelula(celula.left(mais));
    campo.tamanho = numeroDaCelula(celula.mid(mais + 1));
    return campo.inicio >= 1 && campo.tamanho >= 2;
}

// A price as EXPORTA.TXT writes it: reais with "." before the decimals. Its limit is the money
// columns', the one the record puts on a typed price: a price an operator may type is one the
// price program may send. The reason it is refused; empty when read.
QString lerPrecoImportacao(const QString& texto, Money& preco) {
    if (!ficha::ehNumero(texto))
        return QStringLiteral("não é um número (use \".\" antes dos centavos)");
    return precoDeArquivoRecusado(texto, kPrecoMaximoArquivo, preco);
}

// The columns of a cell, first and last, counted from 1.
QString colunasDoCampo(const CampoImportacao& c) {
    return QStringLiteral("%1 a %2").arg(c.inicio).arg(c.fim());
}

// A minus sign counts too: left outside the cell it would turn a negative price positive.
bool parteDeNumero(QChar c) {
    return c.isDigit() || c == u'.' || c == u',' || c == u'-';
}

// Why a price field cuts a number that goes on beyond either end of its columns, which would
// store another price; empty when it does not. A field of the set-up may begin right after it,
// and the column before it may belong to another field (`deOutroCampo`).
QString numeroCortado(const QString& linha, const CampoImportacao& campo,
                      const QList<CampoImportacao>& campos,
                      const std::function<bool(int coluna)>& deOutroCampo) {
    const int antes = campo.inicio - 1; // counted from 1
    if (antes >= 1 && parteDeNumero(linha.at(antes - 1)) && !deOutroCampo(antes))
        return QStringLiteral("continua na coluna %1, antes das colunas %2 do preço")
            .arg(antes)
            .arg(colunasDoCampo(campo));
    const int depois = campo.fim() + 1;
    if (depois > linha.size() || !parteDeNumero(linha.at(depois - 1))) return {};
    if (std::any_of(campos.cbegin(), campos.cend(),
                    [depois](const CampoImportacao& o) { return o.inicio == depois; }))
        return {};
    return QStringLiteral("continua na coluna %1, depois das colunas %2 do preço")
        .arg(depois)
        .arg(colunasDoCampo(campo));
}

// A UTF-8 byte-order mark, as the Windows-1252 reading of the file shows it.
const QString kMarcaDeOrdem = QStringLiteral("\u00EF\u00BB\u00BF");

} // namespace

QString precoDeArquivoRecusado(const QString& numero, Money limite, Money& preco) {
    const QString t = numero.trimmed();
    // Digits the money columns cannot keep would be rounded away without a word.
    if (const qsizetype ponto = t.indexOf(QLatin1Char('.')); ponto >= 0)
        for (qsizetype i = ponto + 1 + 4; i < t.size(); ++i)
            if (t.at(i) != QLatin1Char('0')) return QStringLiteral("tem mais de 4 casas decimais");
    preco = Money::readNumber(t);
    if (preco < Money()) return QStringLiteral("não pode ser negativo");
    if (preco.isZero()) return QStringLiteral("não pode ser zero");
    if (preco > limite)
        return QStringLiteral("passa do maior valor aceito (%1)").arg(limite.toString(2));
    return {};
}

QString arquivoGrandeDemais(const QString& arquivo, int megabytes) {
    if (QFileInfo(arquivo).size() <= qint64(megabytes) * 1024 * 1024) return {};
    return QStringLiteral("O arquivo %1 passa de %2 MB e não foi lido.")
        .arg(nomeArquivo(arquivo))
        .arg(megabytes);
}

QString arquivoPrecosImportacao(const Paths& paths) {
    return paths.resolve(QStringLiteral("C:\\TORVALE\\DADOS\\EXPORTA.TXT"));
}

QString arquivoColunasImportacao(const Paths& paths) {
    return paths.resolve(QStringLiteral("C:\\TORVALE\\DADOS\\CFG_IMP.TXT"));
}

QString CampoImportacao::de(const QString& linha) const {
    return linha.mid(inicio - 1, tamanho - 1);
}

bool lerColunasImportacao(const QString& arquivo, ColunasImportacao& colunas, QString& erro) {
    colunas.celulas.clear();
    // Five short lines: a larger file is another one put in its place.
    erro = arquivoGrandeDemais(arquivo, 1);
    if (!erro.isEmpty()) return false;
    bool lido = false;
    colunas.celulas = readTextFile(arquivo, &lido).mid(0, kCelulasImportacao);
    if (!lido) {
        colunas.celulas.clear();
        erro = naoEncontrado(arquivo);
        return false;
    }
    while (colunas.celulas.size() < kCelulasImportacao)
        colunas.celulas << QString();
    const struct {
        int celula;
        CampoImportacao* campo;
        const char* nome;
    } usados[] = {{kCelulaCusto, &colunas.custo, "do custo"},
                  {kCelulaVenda, &colunas.venda, "do preço de venda"},
                  {kCelulaCodigo, &colunas.codigo, "do código"}};
    for (const auto& u : usados) {
        const QString& celula = colunas.celulas.at(u.celula - 1);
        if (!lerCampo(celula, *u.campo)) {
            erro = naLinha(arquivo, u.celula) +
                   QStringLiteral("\"%1\" não indica uma coluna. Escreva o início, \"+\" e o "
                                  "tamanho, por exemplo 1+13.")
                       .arg(celula);
            return false;
        }
    }
    // A value read from another's columns would be stored as a price: refused before any line
    // of the prices is read.
    for (std::size_t i = 0; i < std::size(usados); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const CampoImportacao& a = *usados[i].campo;
            const CampoImportacao& b = *usados[j].campo;
            if (a.inicio > b.fim() || b.inicio > a.fim()) continue;
            erro = naLinha(arquivo, usados[i].celula) +
                   QStringLiteral("a coluna %1 (%2) cobre a coluna %3 (%4). Cada valor precisa "
                                  "de colunas só suas.")
                       .arg(QString::fromUtf8(usados[i].nome), colunasDoCampo(a),
                            QString::fromUtf8(usados[j].nome), colunasDoCampo(b));
            return false;
        }
    return true;
}

bool gravarColunasImportacao(const QString& arquivo, const QStringList& celulas, QString& erro) {
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        erro = QStringLiteral("Não foi possível criar a pasta de ") + nomeArquivo(arquivo);
        return false;
    }
    QString motivo;
    if (writeTextFile(arquivo, celulas, &motivo)) return true;
    erro = QStringLiteral("Não foi possível gravar %1: %2").arg(nomeArquivo(arquivo), motivo);
    return false;
}

bool linhaDeProduto(const QString& linha) {
    qsizetype i = 0;
    while (i < linha.size() && (linha.at(i) == u' ' || linha.at(i) == u'\t'))
        ++i;
    bool numero = false;
    for (; i < linha.size() && linha.at(i).isDigit(); ++i)
        numero = numero || linha.at(i) != u'0';
    return numero;
}

bool lerPrecosImportacao(const QString& arquivo, const ColunasImportacao& colunas,
                         std::vector<PrecoImportado>& precos, QString& erro,
                         const DigitoDoProduto& digitoGuardado) {
    precos.clear();
    erro = arquivoGrandeDemais(arquivo, kMegabytesImportacao);
    if (!erro.isEmpty()) return false;
    bool lido = false;
    QStringList linhas = readTextFile(arquivo, &lido);
    if (!lido) {
        erro = naoEncontrado(arquivo);
        return false;
    }
    // Editors that save in UTF-8 may begin the file with the mark, which would hide the first
    // product's code.
    if (!linhas.isEmpty() && linhas.front().startsWith(kMarcaDeOrdem))
        linhas.front().remove(0, kMarcaDeOrdem.size());
    // The fields the import reads: a number may end right where another of them begins. The
    // unused cells hold whatever was typed in them and excuse no column.
    const QList<CampoImportacao> doArranjo{colunas.codigo, colunas.custo, colunas.venda};
    // A code given again takes the place of its earlier line.
    QHash<QString, size_t> posicao;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas.at(n);
        if (!linhaDeProduto(linha)) continue;
        const auto recusar = [&](const QString& motivo) {
            erro = naLinha(arquivo, int(n) + 1) + motivo;
            precos.clear();
            return false;
        };
        const struct {
            const CampoImportacao& campo;
            const char* nome;
        } todas[] = {{colunas.codigo, "do código"},
                     {colunas.custo, "do custo"},
                     {colunas.venda, "do preço de venda"}};
        for (const auto& c : todas)
            if (c.campo.inicio > linha.size())
                return recusar(QStringLiteral("a linha termina antes da coluna %1 (%2).")
                                   .arg(QString::fromUtf8(c.nome), colunasDoCampo(c.campo)));
        PrecoImportado p;
        p.codigo = colunas.codigo.de(linha).trimmed();
        static const QRegularExpression codigo(QStringLiteral("^[0-9]{1,12}$"));
        if (!codigo.match(p.codigo).hasMatch())
            return recusar(QStringLiteral("o código \"%1\" não é um código de produto (até 12 "
                                          "dígitos).")
                               .arg(p.codigo));
        const struct {
            const CampoImportacao& campo;
            Money& preco;
            const char* nome;
        } campos[] = {{colunas.custo, p.custo, "de custo"}, {colunas.venda, p.venda, "de venda"}};
        // The code's field takes 12 digits; a 13-digit code's check digit may touch the price
        // after it, but only the product's own digit: any other is the price's first digit.
        const auto deOutroCampo = [&](int coluna) {
            if (std::any_of(doArranjo.cbegin(), doArranjo.cend(), [coluna](const auto& o) {
                    return o.inicio <= coluna && coluna <= o.fim();
                }))
                return true;
            if (coluna != colunas.codigo.fim() + 1) return false;
            const QString digito = linha.mid(coluna - 1, 1);
            return digito == digito_ean13(p.codigo) ||
                   (digitoGuardado && digito == digitoGuardado(p.codigo));
        };
        for (const auto& c : campos) {
            const QString texto = c.campo.de(linha);
            QString porque = numeroCortado(linha, c.campo, doArranjo, deOutroCampo);
            if (porque.isEmpty()) porque = lerPrecoImportacao(texto, c.preco);
            if (!porque.isEmpty())
                return recusar(QStringLiteral("o preço %1 \"%2\" %3.")
                                   .arg(QLatin1String(c.nome), texto.trimmed(), porque));
        }
        if (const auto onde = posicao.constFind(p.codigo); onde != posicao.cend()) {
            precos[*onde] = std::move(p);
        } else {
            posicao.insert(p.codigo, precos.size());
            precos.push_back(std::move(p));
        }
    }
    return true;
}

std::optional<int> aplicarPrecosImportados(App& app, const std::vector<PrecoImportado>& precos,
                                           QString& erro) {
    Database& db = app.mercado();
    const QDateTime agora = app.clock().now();
    QSqlQuery ler = db.prepare(QStringLiteral("SELECT PRECOCOMPRA, PRECOVENDA, DESCRICAO, "
                                              "FORNECEDOR FROM PRODUTOS WHERE COD_PRODUTO = ?"));
    // Written only over the prices as they were read, so that another machine's change is never
    // overwritten; an empty price is compared as 0, every other value as it was read (a text or
    // a fraction an old writer left is no change).
    const QString gravar = QStringLiteral("UPDATE PRODUTOS SET PRECOCOMPRA = ?, PRECOVENDA = ?%1 "
                                          "WHERE COD_PRODUTO = ? AND COALESCE(PRECOCOMPRA, 0) = ? "
                                          "AND COALESCE(PRECOVENDA, 0) = ?");
    QSqlQuery soCusto = db.prepare(gravar.arg(QString()));
    QSqlQuery comVenda = db.prepare(
        gravar.arg(QStringLiteral(", ") + atribuicaoAlteracao(Alteracao::EtiquetasDevidas)));
    Transaction t(db);
    QStringList codigos;
    for (const PrecoImportado& p : precos)
        codigos << p.codigo;
    ConferenciaProdutos conferencia(db, app.state, codigos, kRegrasPreco);
    ficha::Historicos historicos(db);
    QStringList auditoria;
    for (const PrecoImportado& p : precos) {
        ler.addBindValue(p.codigo);
        runPrepared(ler);
        if (!proximaLinha(ler)) continue;
        const QVariant custoLido = ler.value(0).isNull() ? QVariant(0) : ler.value(0);
        const QVariant vendaLido = ler.value(1).isNull() ? QVariant(0) : ler.value(1);
        const Money custoAntes = Money::fromDb(custoLido);
        const Money vendaAntes = Money::fromDb(vendaLido);
        const QString descricao = ler.value(2).toString().trimmed();
        const QString fornecedor = ler.value(3).toString();
        ler.finish();
        const bool custoMudou = p.custo != custoAntes;
        const bool vendaMudou = p.venda != vendaAntes;
        if (!custoMudou && !vendaMudou) continue;

        QSqlQuery& q = vendaMudou ? comVenda : soCusto;
        for (const QVariant& v :
             {p.custo.toDb(), p.venda.toDb(), QVariant(p.codigo), custoLido, vendaLido})
            q.addBindValue(v);
        runPrepared(q);
        if (q.numRowsAffected() != 1) {
            erro = QStringLiteral("Os preços do produto %1 %2 foram alterados em outra máquina "
                                  "durante a importação. Acione outra vez.")
                       .arg(p.codigo, descricao);
            return std::nullopt;
        }
        historicos.precos(
            {p.codigo, descricao, fornecedor, vendaAntes, custoAntes, p.venda, p.custo}, agora);
        if (custoMudou)
            historicos.custo(ficha::LinhaCusto{p.codigo, fornecedor, p.custo, {}, {}, {}, {}},
                             agora);
        if (vendaMudou) historicos.venda(p.codigo, p.venda, agora);
        QString texto = QStringLiteral("Importado: ") + descricao + QStringLiteral(" ->");
        if (custoMudou)
            texto += QStringLiteral(" Custo: ") + custoAntes.toString() + QStringLiteral(" -> ") +
                     p.custo.toString();
        if (vendaMudou)
            texto += QStringLiteral(" Venda: ") + vendaAntes.toString() + QStringLiteral(" -> ") +
                     p.venda.toString();
        auditoria << texto;
    }
    conferencia.conferir();
    t.commit();
    // Recorded once the prices are kept, so that a failed commit leaves no record of prices
    // never stored; a record that cannot be written is told by the audit routine.
    if (!auditoria.isEmpty()) gravar_auditoria(app, auditoria);
    return int(auditoria.size());
}

ResultadoImportacao importarPrecos(App& app) {
    ResultadoImportacao r;
    const QString kNada = QStringLiteral("\nNenhum preço foi alterado.");
    if (!podeGravarFicha(app.state)) {
        r.erro = QString::fromUtf8(kSemPermissaoFicha);
        return r;
    }
    ColunasImportacao colunas;
    const bool colunasLidas =
        lerColunasImportacao(arquivoColunasImportacao(app.paths()), colunas, r.erro);
    r.celulas = colunas.celulas;
    if (!colunasLidas) {
        r.erro += kNada;
        return r;
    }
    std::vector<PrecoImportado> precos;
    try {
        QSqlQuery digito = app.mercado().prepare(
            QStringLiteral("SELECT DIGITO FROM PRODUTOS WHERE COD_PRODUTO = ?"));
        const auto digitoGuardado = [&digito](const QString& codigo) {
            digito.addBindValue(codigo);
            runPrepared(digito);
            const QString d =
                proximaLinha(digito) ? digito.value(0).toString().trimmed() : QString();
            digito.finish();
            return d;
        };
        if (!lerPrecosImportacao(arquivoPrecosImportacao(app.paths()), colunas, precos, r.erro,
                                 digitoGuardado)) {
            r.erro += kNada;
            return r;
        }
        const std::optional<int> alterados = aplicarPrecosImportados(app, precos, r.erro);
        if (alterados)
            r.produtos = *alterados;
        else
            r.erro += kNada;
    } catch (const DbError& e) {
        r.erro = QStringLiteral("Ocorreu o erro: ") + e.message() + kNada;
    }
    return r;
}

} // namespace kv
