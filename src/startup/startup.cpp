#include "startup/startup.h"

#include "platform/indice_unico.h"
#include "platform/printers.h"
#include "startup/app.h"
#include "startup/repairs.h"
#include "startup/utilities.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <cstdio>

namespace kv {

namespace {

const QString kSemAcesso = QStringLiteral("ATENÇÃO, VOCÊ NÃO TEM ACESSO A ESTE MÓDULO!!!");
// A pass that added a column starts over; a third pass that still adds one means the
// upgrade cannot finish, and start-up stops instead of repeating itself.
constexpr int kMaxPassos = 3;

struct Verificacao {
    const char* tabela;
    const char* coluna;
    const char* tipo;
    bool reinicia;
};

// The columns newer versions need, in the order they are checked. Money columns hold
// ten-thousandths as integers.
constexpr Verificacao kVerificacoes[] = {
    {"PRODUTOS_INATIVOS", "CEST", "TEXT", false},
    {"PRODUTOS", "ALIQ_NAC", "INTEGER", false},
    {"PRODUTOS", "ALIQ_IMP", "INTEGER", false},
    {"PRODUTOS_INATIVOS", "ALIQ_NAC", "INTEGER", false},
    {"PRODUTOS_INATIVOS", "ALIQ_IMP", "INTEGER", false},
    {"PRODUTOS", "CEST", "TEXT", true},
    {"NFISCAL", "OBSERVACAO", "TEXT", true},
    {"NFISCAL", "GRUPO", "TEXT", true},
    {"RECEITASDESPESAS", "SALDO", "INTEGER", true},
    {"funcionarios", "SENHA", "TEXT", true},
    // The fiscal columns of the posted items and of the suppliers' item codes.
    {"NFISCAL", "nomedooperador", "TEXT", false},
    {"NFISCAL", "PIS", "TEXT", false},
    {"NFISCAL", "COFINS", "TEXT", false},
    {"NFISCAL", "IPI", "TEXT", false},
    {"NFISCAL", "CFOP", "TEXT", false},
    {"NFISCAL", "GENERO", "TEXT", false},
    {"NFISCAL", "NCM", "TEXT", false},
    {"NFISCAL", "BASE_CALCULO_ICMS", "INTEGER", false},
    {"NFISCAL", "VALOR_ICMS", "INTEGER", false},
    {"CODIGODOFORNECEDOR", "PIS", "TEXT", false},
    {"CODIGODOFORNECEDOR", "COFINS", "TEXT", false},
    {"CODIGODOFORNECEDOR", "IPI", "TEXT", false},
    {"CODIGODOFORNECEDOR", "CFOP", "TEXT", false},
    {"CODIGODOFORNECEDOR", "GENERO", "TEXT", false},
    {"CODIGODOFORNECEDOR", "NCM", "TEXT", false},
    {"CODIGODOFORNECEDOR", "BASE_CALCULO_ICMS", "INTEGER", false},
    {"CODIGODOFORNECEDOR", "VALOR_ICMS", "INTEGER", false},
    {"CODIGODOFORNECEDOR", "DESCRICAO", "TEXT", false},
    // The supplier register's fields.
    {"FORNECEDORES", "IE", "TEXT", false},
    {"FORNECEDORES", "ENDERECO", "TEXT", false},
    {"FORNECEDORES", "BAIRRO", "TEXT", false},
    {"FORNECEDORES", "CIDADE", "TEXT", false},
    {"FORNECEDORES", "CEP", "TEXT", false},
    {"FORNECEDORES", "UF", "TEXT", false},
    {"FORNECEDORES", "FAX", "TEXT", false},
    {"FORNECEDORES", "STATUS", "TEXT", false},
    {"FORNECEDORES", "OBS", "TEXT", false},
    // The ICMS of the last invoice, kept on the product by the invoice posting.
    {"PRODUTOS", "BASE_CALCULO_ICMS", "INTEGER", false},
    {"PRODUTOS", "VALOR_ICMS", "INTEGER", false},
    {"PRODUTOS_INATIVOS", "BASE_CALCULO_ICMS", "INTEGER", false},
    {"PRODUTOS_INATIVOS", "VALOR_ICMS", "INTEGER", false},
};

enum class Passo { Pronto, Reiniciar, Encerrar };

bool abrirBanco(App& app, Database& db, const QString& caminho) {
    if (db.openShared(caminho)) return true;
    app.dialogs().critical(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                               .arg(caminho, db.lastError()),
                           kTituloPellaro);
    return false;
}

void semAcesso(App& app) {
    app.dialogs().info(kSemAcesso, kTituloPellaro);
}

// The first half of start-up: operator, rights, number format and configuration array.
Passo operadorEConfiguracao(App& app, const QString& linha, const QString& maquinaBruta) {
    RunState& s = app.state;
    s.unidades_validas = {QStringLiteral("UN"),  QStringLiteral("KG"),  QStringLiteral("UK"),
                          QStringLiteral("LT"),  QStringLiteral("LAT"), QStringLiteral("CX"),
                          QStringLiteral("FD"),  QStringLiteral("SC"),  QStringLiteral("SAC"),
                          QStringLiteral("AMR"), QStringLiteral("M.")};
    s.nome_maquina = nomeMaquina(maquinaBruta);
    s.impressora_padrao = achar_impressora_padrao();

    const LinhaComando cmd = lerLinhaComando(linha);
    s.codigo_operador = cmd.codigo;
    s.id_operador = cmd.id.value_or(0);
    s.abrir_financeiro = cmd.financeiro;
    if (!cmd.id) {
        semAcesso(app);
        return Passo::Encerrar;
    }

    Database& cfg = app.configuracao();
    if (!cfg.isOpen() && !abrirBanco(app, cfg, app.paths().data(QStringLiteral("CFGTVL20.MDB"))))
        return Passo::Encerrar;

    // An identifier that ACESSO does not hold may do nothing: it never borrows another's rights.
    QSqlQuery acesso =
        cfg.query(QStringLiteral("SELECT * FROM ACESSO WHERE ID = ? LIMIT 1"), {s.id_operador});
    if (!proximaLinha(acesso)) {
        semAcesso(app);
        return Passo::Encerrar;
    }
    const QSqlRecord linhaAcesso = acesso.record();
    auto campo = [&](const QString& nome) {
        const int i = linhaAcesso.indexOf(nome);
        return i < 0 ? QString() : acesso.value(i).toString();
    };
    s.codigo_operador = campo(QStringLiteral("OPERADOR")).toUpper();
    if (s.codigo_operador.trimmed().isEmpty()) {
        semAcesso(app);
        return Passo::Encerrar;
    }
    s.nome_operador = s.codigo_operador;
    s.acesso_estoque = valorInteiro(campo(QStringLiteral("ESTOQUE")));
    s.acesso_financeiro = valorInteiro(campo(QStringLiteral("FINANCEIRO")));
    for (int i = 1; i <= 11; ++i) {
        s.programa_permitido[i - 1] = campo(QStringLiteral("PROGRAMA%1").arg(i));
        s.programa_alterar[i - 1] = campo(QStringLiteral("ALTERAR%1").arg(i));
    }

    // A marker of the old service login; nothing reads it and no such login exists any more.
    QFile::remove(app.paths().resolve(QStringLiteral("C:\\TVL\\QRVTVL.TXT")));

    const QDate hoje = app.clock().today();
    s.ano_2digitos = hoje.toString(QStringLiteral("yy"));
    preencher_meses(s);
    s.caminho_app = app.paths().programFolder() + QLatin1Char('/');

    // Screens speak pt_BR, but the numbers the program and its libraries write (files for the
    // checkouts, workbooks, statements) take "."; should the C library's numbers not, it cannot
    // go on.
    std::array<char, 16> numero{};
    std::snprintf(numero.data(), numero.size(), "%g", 2.5);
    if (QLatin1String(numero.data()) != QLatin1String("2.5")) {
        app.dialogs().message({QStringLiteral("Preciso mudar o formato do número, tecle ENTER e "
                                              "reinicie o programa"),
                               {},
                               Dialogs::Icon::None,
                               Dialogs::Buttons::Ok,
                               {}});
        return Passo::Encerrar;
    }

    // Item n is the first column of row n, in the table's stored order.
    s.itens_configuracao.clear();
    QSqlQuery itens = cfg.query(QStringLiteral("SELECT * FROM CONFIGURACAO ORDER BY ID"));
    while (proximaLinha(itens))
        s.itens_configuracao << itens.value(0).toString();
    reescreverEnderecosServico(s.itens_configuracao);

    s.perfil_operador = QString(s.direito(3)) + s.direito(4);
    return Passo::Pronto;
}

// Whether the schema upgrade would change anything; also when the check itself fails, so that
// the upgrade runs and reports it.
bool faltaNoEsquema(App& app, Database& db) {
    EnsaioEsquema ensaio(db);
    try {
        for (const std::function<void(Database&)>& criar : app.esquemasMercado)
            criar(db);
        if (!atualizarEsquema(db).falha.isEmpty()) return true;
    } catch (const DbError&) {
        return true;
    }
    return ensaio.gravaria();
}

// The second half: databases, schema upgrade, repairs and per-machine tables.
Passo bancosEEsquema(App& app) {
    RunState& s = app.state;
    const Paths& paths = app.paths();

    s.data_hoje = app.clock().today().toString(QStringLiteral("dd/MM/yyyy"));
    s.base_mercado = s.caminho_app + QStringLiteral("DADOS/MERCADO");
    s.tamanho_max_codigo = 20;

    Database& db = app.mercado();
    if (!db.isOpen() && !abrirBanco(app, db, paths.data(QStringLiteral("MERCADO.mdb"))))
        return Passo::Encerrar;
    numerar_preco1(app);

    // The later subsystems' tables that a store made by an older version lacks come first, so
    // that the column upgrade finds every table it checks. Most starts find nothing missing:
    // that is checked first without the store's write lock, so that such a start neither waits
    // for another machine's long write nor fails because of it.
    ResultadoAtualizacao r;
    if (faltaNoEsquema(app, db)) {
        try {
            for (const std::function<void(Database&)>& criar : app.esquemasMercado)
                criar(db);
        } catch (const DbError& e) {
            r.falha = e.message();
        }
        if (r.falha.isEmpty()) r = atualizarEsquema(db);
    }
    if (!r.falha.isEmpty()) {
        app.dialogs().critical(QStringLiteral("Não foi possível atualizar o banco de dados %1: %2")
                                   .arg(db.path(), r.falha),
                               kTituloPellaro);
        return Passo::Encerrar;
    }
    // Said once, by the pass that opens the program rather than one that starts it again.
    if (const QString aviso = avisoRepeticoes(db.path()); !aviso.isEmpty() && !r.reiniciar)
        app.dialogs().warning(aviso, kTituloPellaro);
    if (!r.reiniciar)
        for (const std::function<QString(Database&)>& aviso : app.avisosMercado)
            if (const QString texto = aviso(db); !texto.isEmpty())
                app.dialogs().warning(texto, kTituloPellaro);

    s.setup_linha84 = linha84(paths.data(QStringLiteral("SETUP1.CFG")));
    corrigir_contas_fluxo(app);

    // No window uses the per-machine tables: a machine name that cannot name a table ("db.x")
    // or a database without their template costs only these tables, never the start.
    try {
        criarTabelasMaquina(db, s.nome_maquina);
    } catch (const DbError&) {
    }

    s.direitos_operador_1 = s.direitos_operador_2 = QString();
    for (int i = 1; i <= 4; ++i) {
        s.direitos_operador_1 += s.direito(i);
        s.direitos_operador_2 += s.direito(i + 4);
    }
    s.direitos_operador_1 = s.direitos_operador_1.trimmed();
    s.direitos_operador_2 = s.direitos_operador_2.trimmed();
    return r.reiniciar ? Passo::Reiniciar : Passo::Pronto;
}

} // namespace

LinhaComando lerLinhaComando(const QString& linha) {
    LinhaComando c;
    if (linha.isEmpty()) return c;
    c.financeiro = linha.endsWith(QLatin1Char('F'));
    c.codigo = linha.left(linha.size() - 1);
    // Read whole, never up to the first stray character: "1.9", "1e3", "+1", "01" or "1 2"
    // would otherwise open as operator 1 or 12.
    const QString numero = c.codigo.trimmed();
    bool ok = false;
    const int id = numero.toInt(&ok);
    if (ok && QString::number(id) == numero) c.id = id;
    return c;
}

QString nomeMaquina(const QString& nomeBruto) {
    QString nome = nomeBruto.trimmed();
    if (nome.isEmpty()) return QStringLiteral("DEFAULT");
    if (nome.endsWith(QChar(0))) nome.chop(1);
    nome.remove(QLatin1Char('-'));
    nome.remove(QLatin1Char(' '));
    return nome.left(3);
}

void reescreverEnderecosServico(QStringList& itens) {
    if (itens.size() < 70) return;
    const QString ambiente = itens.at(69).trimmed();
    QString de, para;
    if (ambiente == QLatin1String("1")) {
        de = QStringLiteral("HML");
        para = QStringLiteral("PRD");
    } else if (ambiente == QLatin1String("2")) {
        de = QStringLiteral("PRD");
        para = QStringLiteral("HML");
    } else {
        return;
    }
    for (int i = 66; i <= 68; ++i)
        itens[i].replace(de, para, Qt::CaseInsensitive);
}

QString linha84(const QString& caminho) {
    bool ok = false;
    const QStringList linhas = readTextFile(caminho, &ok);
    return ok && linhas.size() >= 84 ? linhas.at(83) : QString();
}

ResultadoAtualizacao atualizarEsquema(Database& db) {
    ResultadoAtualizacao r;
    for (const Verificacao& v : kVerificacoes) {
        const QString tabela = QString::fromLatin1(v.tabela);
        const QString coluna = QString::fromLatin1(v.coluna);
        try {
            if (db.columnExists(tabela, coluna)) continue;
            if (!db.tableExists(tabela)) throw DbError(QStringLiteral("a tabela não existe"));
            db.addColumn(tabela, coluna, QString::fromLatin1(v.tipo));
        } catch (const DbError& e) {
            r.falha = QStringLiteral("coluna %1.%2: %3").arg(tabela, coluna, e.message());
            return r;
        }
        r.acrescentadas << tabela + QLatin1Char('.') + coluna;
        r.reiniciar = r.reiniciar || v.reinicia;
    }
    return r;
}

void criarTabelasMaquina(Database& db, const QString& nomeMaquina) {
    for (const char* sufixo : {"p", "s", "r"}) {
        const QString nome = nomeMaquina + QLatin1String(sufixo);
        if (!db.tableExists(nome)) db.copyTable(QStringLiteral("default"), nome);
    }
}

JanelaInicial Main(App& app, const QString& linhaComando, const QString& nomeMaquinaBruto) {
    try {
        for (int passo = 1; passo <= kMaxPassos; ++passo) {
            if (operadorEConfiguracao(app, linhaComando, nomeMaquinaBruto) == Passo::Encerrar)
                return JanelaInicial::Encerrar;
            switch (bancosEEsquema(app)) {
            case Passo::Encerrar:
                return JanelaInicial::Encerrar;
            case Passo::Pronto:
                return app.state.abrir_financeiro ? JanelaInicial::Financeiro
                                                  : JanelaInicial::Estoque;
            case Passo::Reiniciar:
                break;
            }
        }
        app.dialogs().critical(QStringLiteral("A atualização do banco de dados não terminou "
                                              "depois de %1 passagens.")
                                   .arg(kMaxPassos),
                               kTituloPellaro);
    } catch (const DbError& e) {
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
    }
    return JanelaInicial::Encerrar;
}

} // namespace kv
