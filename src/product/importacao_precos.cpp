#include "product/importacao_precos.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/numero_digitado.h"
#include "product/ficha_interno.h"
#include "startup/app.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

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

// A price as EXPORTA.TXT writes it: reais with "." before the decimals, never below zero and
// never beyond what an operator may type, so that no sum of prices can overflow. The reason it
// is refused; empty when read.
QString lerPrecoImportacao(const QString& texto, Money& preco) {
    const QString naoNumero = QStringLiteral("não é um número (use \".\" antes dos centavos)");
    if (!ficha::ehNumero(texto)) return naoNumero;
    preco = Money::readNumber(texto);
    if (preco < Money()) return naoNumero;
    const Money limite = limiteDigitado(TipoNumero::Dinheiro);
    if (preco > limite)
        return QStringLiteral("passa do maior valor aceito (%1)").arg(limite.toString(2));
    return {};
}

} // namespace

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
    } usados[] = {{kCelulaCusto, &colunas.custo},
                  {kCelulaVenda, &colunas.venda},
                  {kCelulaCodigo, &colunas.codigo}};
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
                         std::vector<PrecoImportado>& precos, QString& erro) {
    bool lido = false;
    const QStringList linhas = readTextFile(arquivo, &lido);
    if (!lido) {
        erro = naoEncontrado(arquivo);
        return false;
    }
    precos.clear();
    // A code given again takes the place of its earlier line.
    QHash<QString, size_t> posicao;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas.at(n);
        if (!linhaDeProduto(linha)) continue;
        PrecoImportado p;
        p.codigo = colunas.codigo.de(linha).trimmed();
        const struct {
            const CampoImportacao& campo;
            Money& preco;
            const char* nome;
        } campos[] = {{colunas.custo, p.custo, "de custo"}, {colunas.venda, p.venda, "de venda"}};
        for (const auto& c : campos) {
            const QString texto = c.campo.de(linha);
            if (const QString porque = lerPrecoImportacao(texto, c.preco); !porque.isEmpty()) {
                erro = naLinha(arquivo, int(n) + 1) +
                       QStringLiteral("o preço %1 \"%2\" %3.")
                           .arg(QLatin1String(c.nome), texto.trimmed(), porque);
                return false;
            }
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

int aplicarPrecosImportados(Database& db, const std::vector<PrecoImportado>& precos) {
    Transaction t(db);
    int alterados = 0;
    for (const PrecoImportado& p : precos)
        alterados += db.execCount(QStringLiteral("UPDATE PRODUTOS SET PRECOCOMPRA = ?, "
                                                 "PRECOVENDA = ? WHERE COD_PRODUTO = ?"),
                                  {p.custo.toDb(), p.venda.toDb(), p.codigo});
    t.commit();
    return alterados;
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
    if (!lerPrecosImportacao(arquivoPrecosImportacao(app.paths()), colunas, precos, r.erro)) {
        r.erro += kNada;
        return r;
    }
    try {
        r.produtos = aplicarPrecosImportados(app.mercado(), precos);
    } catch (const DbError& e) {
        r.erro = QStringLiteral("Ocorreu o erro: ") + e.message() + kNada;
    }
    return r;
}

} // namespace kv
