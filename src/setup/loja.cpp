#include "setup/loja.h"

#include "platform/db.h"
#include "platform/files.h"
#include "setup/bancos_loja.h"
#include "setup/catalogo_demo.h"
#include "startup/repairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

// The configuration items a new store starts with: the store name, the jobs that only a copy
// started from drive C: runs switched off, label printer kind 1 (the label text file), and the
// code length the new-product register needs; every other item empty. Each item the program
// reads carries a short description.
struct Item {
    int numero;
    const char* valor;
    const char* descricao;
};
constexpr Item kItens[] = {
    {1, nullptr, "Nome da loja"},
    {3, "", "CNPJ da loja"},
    {5, "", "Texto do cabeçalho da carga dos PDVs"},
    {11, "N", "Ajuste diário: limpeza de preços, mínimos e códigos (S/N)"},
    {12, "", "Mostrar a grade de preços especiais (S/N)"},
    {13, "", "Pasta da cópia do movimento dos caixas"},
    {18, "", "Custo na devolução do cupom (S/N)"},
    {21, "", "Nome da revenda"},
    {23, "13", "Tamanho do código com dígito"},
    {28, "S", "Estoque separado em salão e depósito (S/N)"},
    {29, "C:\\1", "Impressora de etiquetas: 1 arquivo, 2 Windows, 3 TSC, 4 Datamax"},
    {30, "", "Pedir autorização para mudar o preço (S/N)"},
    {36, "", "Preços especiais nas tabelas de preços (S/N)"},
    {38, "", "PDV com impressora fiscal YANCO (S/N)"},
    {41, "", "PDV POLICAIX (S/N)"},
    {42, "", "Pasta de dados do PDV POLICAIX"},
    {43, "", "PDV TORVALE (S/N)"},
    {45, "", "Arquivos dos terminais de consulta (S/N)"},
    {46, "", "Pasta raiz dos dados"},
    {47, "", "Bloqueio de aba do PDV (S/N)"},
    {48, "", "Dias para arquivar os pedidos dos clientes"},
    {51, "", "Listagens na impressora matricial (S/N)"},
    {54, "", "Pesquisa por código numérico (S/N)"},
    {57, "", "Numerar preco1 uma vez (S/N)"},
    {59, "", "Dias de estoque para o cálculo do mínimo"},
    {61, "N", "Carga automática dos PDVs (S/N)"},
    {62, "", "Cópia datada da carga dos PDVs (S/N)"},
    {64, "", "Regime tributário (1 = Simples Nacional)"},
    {65, "", "Arquivar os pedidos dos clientes (S/N)"},
    {67, "", "Endereço do serviço 1"},
    {68, "", "Endereço do serviço 2"},
    {69, "", "Endereço do serviço 3"},
    {70, "", "Ambiente dos serviços (1 produção, 2 homologação)"},
    {77, "", "Exportação para a contabilidade (S/N)"},
    {81, "", "Dia do mês da limpeza do desempenho"},
    {82, "", "Exportador manual da carga dos PDVs (S/N)"},
    {103, "", "Histórico de compras completo (S/N)"},
    {104, "", "Preço Cliente+ (S/N)"},
    {111, "", "Códigos curtos (S/N)"},
    {112, "", "Produtos simplificados (S/N)"},
    {113, "", "Diário do PDV no formato novo (S/N)"},
    {115, "", "Diário do PDV no formato antigo (S/N)"},
};
constexpr int kTotalItens = 115;

// Operators 1 and 2 and the configuration items, in a configuration database whose tables exist.
// The program folder as configuration item 46 names it: its drive-C: path when it lies under that
// root, else empty (a relative path, which is the program folder itself).
QString pastaRaizDados(const QString& programFolder, const QString& driveC) {
    if (driveC.isEmpty()) return {};
    const QString raiz = QDir(driveC).absolutePath();
    const QString pasta = QDir(programFolder).absolutePath();
    if (!pasta.startsWith(raiz + QLatin1Char('/'))) return {};
    QString relativa = pasta.mid(raiz.size() + 1);
    return QStringLiteral("C:\\") + relativa.replace(QLatin1Char('/'), QLatin1Char('\\')) +
           QLatin1Char('\\');
}

void preencherConfiguracao(Database& cfg, const OpcoesLoja& opcoes, const QString& programFolder) {
    Transaction t(cfg);
    QString colunas = QStringLiteral("ID, OPERADOR, ESTOQUE, FINANCEIRO");
    QString marcas = QStringLiteral("?, ?, ?, ?");
    for (const char* prefixo : {"PROGRAMA", "ALTERAR"}) {
        for (int i = 1; i <= 11; ++i) {
            colunas += QStringLiteral(", %1%2").arg(QLatin1String(prefixo)).arg(i);
            marcas += QStringLiteral(", ?");
        }
    }
    const QString insert =
        QStringLiteral("INSERT INTO ACESSO (%1) VALUES (%2)").arg(colunas, marcas);
    // The manager: every rights digit, both modules at their highest level.
    QVariantList gerente = {1, QStringLiteral("1<GERENTE>11111111"), 2, 2};
    for (int i = 0; i < 22; ++i)
        gerente << QStringLiteral("S");
    cfg.exec(insert, gerente);
    // A stock operator of the restricted profile "13" whose product record is read-only.
    QVariantList consulta = {2, QStringLiteral("2<CONSULTA>00130000"), 0, 0};
    for (int i = 0; i < 22; ++i)
        consulta << (i == 11 ? QStringLiteral("13") : QString());
    cfg.exec(insert, consulta);

    for (int n = 1; n <= kTotalItens; ++n) {
        QString valor, descricao;
        for (const Item& item : kItens) {
            if (item.numero == n) {
                valor = item.valor ? QString::fromUtf8(item.valor) : opcoes.nomeLoja;
                descricao = QString::fromUtf8(item.descricao);
            }
        }
        // The demo's checkouts run the suite's point of sale: its sales come with journals, and a
        // coupon can be cancelled from the stock window, its goods given back (item 18).
        if ((n == 43 || n == 18) && opcoes.demo) valor = QStringLiteral("S");
        // Its sales logs are archived to drive C:'s BACKUP folder and exported for the
        // accountant.
        if (opcoes.demo && n == 13) valor = QStringLiteral("C:\\BACKUP\\");
        if (opcoes.demo && n == 46) valor = pastaRaizDados(programFolder, opcoes.driveC);
        if (opcoes.demo && n == 77) valor = QStringLiteral("S");
        // The stock window's "E&xportador" writes the checkouts' load, as the README shows.
        if (opcoes.demo && n == 82) valor = QStringLiteral("S");
        cfg.exec(QStringLiteral("INSERT INTO CONFIGURACAO (VALOR, DESCRICAO) VALUES (?, ?)"),
                 {valor, descricao});
    }
    t.commit();
}

bool abrirNovo(Database& db, const QString& caminho, QString* erro) {
    if (db.openShared(caminho, Database::Open::Create)) return true;
    if (erro) *erro = QStringLiteral("Não foi possível criar %1: %2").arg(caminho, db.lastError());
    return false;
}

void apagarBanco(Database* servidor, const QString& caminho) {
    if (servidor) {
        servidor->apagarBanco(caminho);
        return;
    }
    for (const char* sufixo : kSufixosSqlite)
        QFile::remove(caminho + QLatin1String(sufixo));
}

} // namespace

namespace {

// The store's databases, in a data folder that exists: on `servidor`, or SQLite files without it.
bool criarBancos(const Paths& paths, const QString& pastaDados,
                 const std::optional<ServidorBanco>& servidor, const OpcoesLoja& opcoes,
                 QString* erro) {
    QStringList bancos;
    for (const BancoCompartilhado& banco : bancosCompartilhados())
        bancos << paths.data(QString::fromLatin1(banco.arquivo));
    Database admin;
    if (servidor && !abrirServidor(admin, *servidor, pastaDados, erro)) return false;
    for (const QString& caminho : bancos) {
        if (servidor ? admin.temBanco(caminho) : QFile::exists(caminho)) {
            if (erro)
                *erro = QStringLiteral("Já existe uma loja em %1: %2 não foi substituído.")
                            .arg(servidor ? descreverServidor(*servidor)
                                          : QDir::toNativeSeparators(paths.programFolder()),
                                 servidor ? QStringLiteral("%1 (esquema %2)")
                                                .arg(QFileInfo(caminho).fileName(),
                                                     esquemaDoArquivo(caminho))
                                          : QDir::toNativeSeparators(caminho));
            return false;
        }
    }

    bool feito = true;
    try {
        for (const BancoCompartilhado& banco : bancosCompartilhados()) {
            const QString arquivo = QString::fromLatin1(banco.arquivo);
            Database db;
            if (!abrirNovo(db, paths.data(arquivo), erro)) {
                feito = false;
                break;
            }
            banco.criarEsquema(db);
            if (arquivo == QLatin1String("MERCADO.mdb") && opcoes.demo)
                gerarCatalogoDemo(db, opcoes.produtos, opcoes.hoje);
            if (arquivo == QLatin1String("CFGTVL20.MDB"))
                preencherConfiguracao(db, opcoes, paths.programFolder());
        }
        // Its cash flow holds no row of the old program for the one-time repair to correct.
        if (feito && !marcarContasFluxoCorrigidas(paths, erro)) feito = false;
    } catch (const DbError& e) {
        feito = false;
        if (erro) *erro = QStringLiteral("Ocorreu o erro: ") + e.message();
    }
    if (!feito) {
        try {
            for (const QString& caminho : bancos)
                apagarBanco(servidor ? &admin : nullptr, caminho);
        } catch (const DbError&) {
            // The server went away: what was made of the store stays there, and a new attempt
            // says so.
        }
    }
    return feito;
}

} // namespace

bool criarLoja(const QString& programFolder, const OpcoesLoja& opcoes, QString* erro) {
    const Paths paths(programFolder, programFolder);
    const QString pastaDados = QFileInfo(paths.data(QStringLiteral("MERCADO.mdb"))).absolutePath();
    if (!QDir().mkpath(pastaDados)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta %1.")
                        .arg(QDir::toNativeSeparators(pastaDados));
        return false;
    }
    std::optional<ServidorBanco> servidor = lerServidorBanco(pastaDados);
    const bool novoArquivo = opcoes.servidor && !servidor;
    if (novoArquivo) {
        if (!gravarServidorBanco(pastaDados, *opcoes.servidor)) {
            if (erro)
                *erro =
                    QStringLiteral("Não foi possível gravar %1 em %2.")
                        .arg(QLatin1String(kArquivoServidor), QDir::toNativeSeparators(pastaDados));
            return false;
        }
        servidor = opcoes.servidor;
    } else if (opcoes.servidor &&
               descreverServidor(*servidor) != descreverServidor(*opcoes.servidor)) {
        if (erro)
            *erro = QStringLiteral("A pasta %1 já aponta para o servidor %2.")
                        .arg(QDir::toNativeSeparators(pastaDados), descreverServidor(*servidor));
        return false;
    }
    if (criarBancos(paths, pastaDados, servidor, opcoes, erro)) return true;
    // The folder must not point at a server that holds no store of its own, or another's.
    if (novoArquivo) QFile::remove(QDir(pastaDados).filePath(QLatin1String(kArquivoServidor)));
    return false;
}

} // namespace kv
