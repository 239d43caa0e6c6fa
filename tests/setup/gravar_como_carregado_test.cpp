#include "common/recording_runner.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/grid.h"
#include "platform/printers.h"
#include "platform/relatorio.h"
#include "setup/financeiro_demo.h"
#include "setup/loja.h"
#include "setup/programa.h"
#include "startup/app.h"
#include "startup/menus.h"
#include "startup/startup.h"
#include "support/auditoria_teste.h"
#include "support/operador.h"
#include "support/retrato_banco.h"
#include "support/test_store.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Every window that loads a stored row and saves it, opened on the demo store as its menu opens
// it: rows with odd but valid values (prices of four decimals, a unit, supplier or group the
// window's lists lack, NULLs, long and accented texts) are called by keys and saved with nothing
// typed, and the whole of every database must be as before.
const QString kPrincipal = QStringLiteral("Estoque");

class GravarComoCarregadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja opcoes;
        opcoes.demo = true;
        opcoes.produtos = 60;
        opcoes.hoje = QDate(2026, 3, 10);
        opcoes.driveC = store_.driveC();
        QString erro;
        ASSERT_TRUE(store_.criarLoja(opcoes, &erro)) << erro.toStdString();
        App& a = app();
        const QString pdf = store_.programFolder() + QStringLiteral("/impresso.pdf");
        a.usarImpressoras(std::make_unique<Impressoras>(QStringList{pdf}, pdf));
        a.usarRelatorios(
            std::make_unique<RelatoriosQt>(a.impressoras(), store_.programFolder() + "/PDF"));
        etiquetas_ = std::make_unique<EtiquetasKavron>(a);
        montarPrograma(a, processos_, *etiquetas_);
        ASSERT_NE(Main(a, QStringLiteral("1x"), QStringLiteral("PC")), JanelaInicial::Encerrar)
            << dialogos().texts().join('|').toStdString();
        // The manager, who may save every window, at the stock window as the program starts.
        a.state.nivel_operador = 2;
        a.windows().show(kPrincipal);
        dialogos().clear();
    }
    void TearDown() override { descarregar(); }

    // Every window but the stock window closed and unloaded: the next opening reads the
    // databases afresh.
    void descarregar() {
        QWidget* principal = app().windows().loaded(kPrincipal);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != principal) w->close();
        for (const QString& nome : app().windows().names())
            if (nome != kPrincipal && app().windows().loaded(nome)) app().windows().unload(nome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    App& app() { return store_.app(); }
    ScriptedDialogs& dialogos() { return store_.dialogs(); }
    Database& mercado() { return app().mercado(); }
    Database& financeiro() { return app().financeiro(); }

    // Every database of the store, table by table.
    RetratoBanco retrato() {
        RetratoBanco todos;
        std::vector<std::pair<const char*, Database*>> bancos = {
            {"mercado", &app().mercado()},
            {"configuracao", &app().configuracao()},
            {"financeiro", &app().financeiro()},
            {"clientes", &app().clientes()}};
        if (termica_.isOpen()) bancos.push_back({"termica", &termica_});
        for (const auto& [nome, db] : bancos) {
            if (!db->isOpen()) continue;
            const RetratoBanco r = retratoDoBanco(*db);
            for (auto i = r.begin(); i != r.end(); ++i)
                todos.insert(QLatin1String(nome) + QLatin1Char('.') + i.key(), i.value());
        }
        return todos;
    }

    // The window of the menu entry of this path (or of this registry name, for a window no menu
    // opens) shown as the entry shows it, its hand-over first, active for the keys.
    QWidget* abrir(const QString& caminhoOuNome) {
        QString nome = caminhoOuNome;
        for (const auto* menu : {&menuEstoque(), &menuFinanceiro()})
            for (const ItemMenu& item : *menu)
                if (item.caminho == caminhoOuNome) {
                    nome = item.janela;
                    if (item.antes) item.antes(app());
                }
        app().windows().show(nome);
        QWidget* w = app().windows().loaded(nome);
        if (w) abrirJanela(w);
        return w;
    }

    template <class T> T* filho(QWidget* janela, const QString& nome) {
        T* c = janela->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }

    // Types into the look-up box, goes down into its grid and opens the first row with Enter.
    void pesquisarEAbrir(QWidget* caixa, const QString& texto) {
        ASSERT_NE(caixa, nullptr);
        digitarNaCaixa(caixa, texto, Qt::Key_unknown);
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Return);
    }

    // Each stored row of the case: set up by `preparar`, called and saved by `gravar` with
    // nothing typed; the databases must be as they were after the row was set up. The window is
    // opened and closed once first: what opening and closing write by themselves (the grids'
    // column widths, a settings row made on first use) is not the save's.
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
    };
    // `semAuditoria`: the window's save names no audit record either, so none may be written.
    void conferirCasos(const QString& janela, const std::vector<Caso>& casos,
                       const std::function<void()>& gravar, bool semAuditoria = false) {
        abrir(janela);
        descarregar();
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.nome);
            caso.preparar();
            const RetratoBanco antes = retrato();
            const QStringList auditadas = textosAuditoria(store_);
            dialogos().clear();
            gravar();
            descarregar();
            const QStringList diferencas = diferencasDoBanco(antes, retrato());
            EXPECT_TRUE(diferencas.isEmpty())
                << diferencas.join('\n').toStdString()
                << "\nmessages: " << dialogos().texts().join('|').toStdString();
            if (semAuditoria) {
                EXPECT_EQ(textosAuditoria(store_).mid(auditadas.size()).join('|').toStdString(),
                          "");
            }
            // A save refused (another machine's change, a rule) changes nothing either: the
            // save must have gone through.
            for (const Dialogs::Message& m : dialogos().messages)
                EXPECT_TRUE(m.icon != Dialogs::Icon::Warning && m.icon != Dialogs::Icon::Critical)
                    << m.text.toStdString();
        }
    }

    // The label layouts' own database, in the portraits once a test opens it.
    Database termica_;

private:
    TestStore store_;
    RecordingRunner processos_;
    std::unique_ptr<EtiquetasKavron> etiquetas_;
};

// Product record: prices of four decimals, a NULL promotion start and cliente+ price, a long
// accented description and a unit no other product uses.
TEST_F(GravarComoCarregadoTest, ProductRecord) {
    const QString codigo = mercado()
                               .textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY "
                                       "COD_PRODUTO")
                               .value(3);
    ASSERT_FALSE(codigo.isEmpty());
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Pesquisa|&Produtos"));
        ASSERT_NE(w, nullptr);
        QLineEdit* chave = filho<QLineEdit>(w, QStringLiteral("Text1(0)"));
        ASSERT_NE(chave, nullptr);
        digitarNaCaixa(chave, codigo, Qt::Key_Return);
        clicar(w, QStringLiteral("&Gravar"));
    };
    // The product linked to its supplier: the save adds a missing link (the supplier history
    // of the product), which is not what this test looks at.
    mercado().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO, PRECOCUSTO, DATA) SELECT CODIGO, "
                   "?, 100, '01/03/2026' FROM FORNECEDORES WHERE TRIM(FANTASIA) = (SELECT "
                   "TRIM(FORNECEDOR) FROM PRODUTOS WHERE COD_PRODUTO = ?)",
                   {codigo, codigo});
    conferirCasos(
        QStringLiteral("&Pesquisa|&Produtos"),
        {{"four decimals and a promotion",
          [&] {
              mercado().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = 29999, "
                             "PRECOPROMOCAO = 19999, PROMOCAOATIVA = 1, INICIOPROMOCAO = "
                             "'2026-03-01', CLIENTE_MAIS = 18888, METODO = 2, ETIQUETAS = 0, "
                             "AUTORIZACAO = 'JOANA', CEST = '', NCM = '' WHERE COD_PRODUTO = ?",
                             {codigo});
          }},
         {"nulls, accents and an odd unit",
          [&] {
              mercado().exec("UPDATE PRODUTOS SET DESCRICAO = ?, UNIDADE = 'FD', PRECOPROMOCAO "
                             "= NULL, PROMOCAOATIVA = 0, INICIOPROMOCAO = NULL, CLIENTE_MAIS = "
                             "NULL, ULTIMANOTA = NULL, SIF = NULL WHERE COD_PRODUTO = ?",
                             {QStringLiteral("AÇÚCAR CRISTAL ORGÂNICO PÃO DE LÓ 5KG"), codigo});
          }}},
        gravar);
}

// Simplified register: a unit, supplier and group its lists lack, four-decimal prices, NULLs.
TEST_F(GravarComoCarregadoTest, SimplifiedProductRegister) {
    const QString codigo = mercado()
                               .textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY "
                                       "COD_PRODUTO")
                               .value(5);
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Pesquisa|Produtos Simpli&ficados"));
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("Por Código"));
        pesquisarEAbrir(filho<QLineEdit>(w, QStringLiteral("Text2")), codigo);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(QStringLiteral("&Pesquisa|Produtos Simpli&ficados"),
                  {{"lists lack its choices",
                    [&] {
                        mercado().exec("UPDATE PRODUTOS SET UNIDADE = 'LAT', FORNECEDOR = "
                                       "'FORNECEDOR ANTIGO', GRUPO = 'SEM GRUPO', PRECOCOMPRA = "
                                       "12345, PRECOVENDA = 29999 WHERE COD_PRODUTO = ?",
                                       {codigo});
                    }},
                   {"nulls and accents",
                    [&] {
                        mercado().exec("UPDATE PRODUTOS SET DESCRICAO = ?, DESCRICAOABREVIADA = "
                                       "NULL, ESTOQUEMINIMO = NULL, CLIENTE_MAIS = NULL, "
                                       "VALIDADE = NULL WHERE COD_PRODUTO = ?",
                                       {QStringLiteral("FEIJÃO CARIOCA SELEÇÃO ESPECIAL TIPO 1 "
                                                       "COM 1KG AÇÚCAR"),
                                        codigo});
                    }}},
                  gravar);
}

// Suppliers: long accented texts, NULL columns, a lower-case e-mail and a masked CNPJ.
TEST_F(GravarComoCarregadoTest, Suppliers) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Pesquisa|&Fornecedores"));
        ASSERT_NE(w, nullptr);
        pesquisarEAbrir(filho<QLineEdit>(w, QStringLiteral("Text2")), QStringLiteral("ÁGUA"));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(
        QStringLiteral("&Pesquisa|&Fornecedores"),
        {{"accents, nulls and case",
          [&] {
              mercado().exec(
                  "INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC, EMAIL, STATUS, "
                  "OBS, ENDERECO, CIDADE, UF) VALUES (900, ?, 'Água Pura', '12.345.678/0001-95', "
                  "'Vendas@AguaPura.com.br', NULL, NULL, ?, 'São João', 'sp')",
                  {QStringLiteral("ÁGUA PURA INDÚSTRIA E COMÉRCIO DE BEBIDAS LTDA"),
                   QStringLiteral("Rua Conceição, 1.234 - Sala 5")});
          }},
         {"blank columns",
          [&] {
              mercado().exec(
                  "UPDATE FORNECEDORES SET CGC = '123.456.789-09', TELEFONE = '', STATUS = 3, "
                  "OBS = ? WHERE CODIGO = 900",
                  {QStringLiteral("Entrega às terças; pedido mínimo R$ 500,00")});
          }}},
        gravar);
}

// Payment methods: a method double-clicked and saved with its name as it stands.
TEST_F(GravarComoCarregadoTest, PaymentMethods) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Cadastro de Contas|&Tipo Pagamento"));
        ASSERT_NE(w, nullptr);
        Grid* grade = filho<Grid>(w, QStringLiteral("grid_pagamento"));
        ASSERT_NE(grade, nullptr);
        int linha = 1;
        while (linha <= grade->maxRows() && grade->text(linha, 2) != QLatin1String("900"))
            ++linha;
        ASSERT_LE(linha, grade->maxRows());
        // "Gravar" starts disabled and "Novo" enables it; the double click then edits the row.
        clicar(w, QStringLiteral("&Novo"));
        duploCliqueCelula(grade, linha, 1);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(QStringLiteral("&Cadastro de Contas|&Tipo Pagamento"),
                  {{"accents and blanks",
                    [&] {
                        financeiro().exec("INSERT INTO TIPO_PAGAMENTO (INDICE, DESCRICAO, "
                                          "INATIVO) VALUES (900, ?, 0)",
                                          {QStringLiteral("CARTÃO DÉBITO ELO ")});
                    }}},
                  gravar);
}

// Reasons and seasons: the lists saved as they were loaded, positions with gaps and blanks
// around the texts.
TEST_F(GravarComoCarregadoTest, ReasonsAndSeasons) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Diversos|Motivos, sa&zonalidades e chamadas"));
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Gravar tudo e sair"));
    };
    conferirCasos(QStringLiteral("&Diversos|Motivos, sa&zonalidades e chamadas"),
                  {{"gaps, blanks and accents",
                    [&] {
                        mercado().exec("DELETE FROM MOTIVOS");
                        mercado().exec("INSERT INTO MOTIVOS (SEQUENCIA, DESCRICAO_DO_MOTIVO) "
                                       "VALUES (3, ' QUEBRA'), (7, 'USO NA COZINHA'), "
                                       "(9, 'VENCIMENTO ANTECIPADO ÀS PRESSAS')");
                        mercado().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                       "DESCRICAO_DA_SAZONALIDADE) VALUES (12, 'PÁSCOA ')");
                    }}},
                  gravar);
}

// Employees: a salary and a limit of four decimals, NULL dates, a long accented post.
TEST_F(GravarComoCarregadoTest, Employees) {
    const QString nome = QStringLiteral("ÂNGELA MARIA DA CONCEIÇÃO");
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("&Salários|&Funcionários|&Pesquisa"));
        ASSERT_NE(w, nullptr);
        auto* lista = filho<QListWidget>(w, QStringLiteral("List1"));
        ASSERT_NE(lista, nullptr);
        const QList<QListWidgetItem*> achados = lista->findItems(nome, Qt::MatchContains);
        ASSERT_EQ(achados.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(achados.first()).center());
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(QStringLiteral("&Salários|&Funcionários|&Pesquisa"),
                  {{"four decimals and nulls",
                    [&] {
                        mercado().exec(
                            "INSERT INTO FUNCIONARIOS (NUMEROINTERNO, NOMEDOFUNCIONARIO, CTPS, "
                            "SALARIO_NOMINAL, CARGO, DATA_ADMISSAO, DATA_DEMISSAO, EM_ATIVIDADE, "
                            "LIMITE, SENHA, AJUSTE) VALUES (900, ?, NULL, 15181234, ?, "
                            "'2020-02-29', NULL, 1, 3035, NULL, NULL)",
                            {nome, QStringLiteral("AUXILIAR DE SERVIÇOS GERAIS E REPOSIÇÃO")});
                    }}},
                  gravar);
}

// The row of the grid whose column `coluna` reads `texto`; 0 when none.
int linhaCom(Grid* grade, int coluna, const QString& texto) {
    for (int linha = 1; linha <= grade->maxRows(); ++linha)
        if (grade->text(linha, coluna) == texto) return linha;
    return 0;
}

// Chart of accounts: an account and a sub-account double-clicked and saved as they stand, with a
// NULL type, blanks around the text and a lower-case description.
TEST_F(GravarComoCarregadoTest, ChartOfAccounts) {
    const QString caminho = QStringLiteral("&Cadastro de Contas|&Contas financeiras");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        Grid* contas = filho<Grid>(w, QStringLiteral("grid_plano"));
        const int linha = linhaCom(contas, 2, QStringLiteral("900"));
        ASSERT_GT(linha, 0);
        duploCliqueCelula(contas, linha, 1);
        clicar(w, QStringLiteral("&Gravar"));

        const int conta = linhaCom(contas, 2, QStringLiteral("900"));
        ASSERT_GT(conta, 0);
        clicarCelula(contas, conta, 1);
        Grid* subs = filho<Grid>(w, QStringLiteral("grid_sub"));
        const int sub = linhaCom(subs, 2, QStringLiteral("901"));
        ASSERT_GT(sub, 0);
        duploCliqueCelula(subs, sub, 1);
        clicar(w, QStringLiteral("Gra&var"));
    };
    conferirCasos(caminho,
                  {{"null type, blanks and case",
                    [&] {
                        financeiro().exec("INSERT INTO PLANO_CONTAS (CODIGO, DESCRICAO, TIPO, "
                                          "INATIVO) VALUES (900, ?, NULL, 0)",
                                          {QStringLiteral(" Manutenção do Açougue ")});
                        financeiro().exec("INSERT INTO SUB_CONTAS (CODIGO, DESCRICAO, "
                                          "PLANO_CONTAS, INATIVO) VALUES (901, ?, 900, 0)",
                                          {QStringLiteral("peças de reposição ")});
                    }}},
                  gravar);
}

// Expense accounts: an account ticked, brought into the entry row and saved as it stands, with
// a value of four decimals and NULL columns.
TEST_F(GravarComoCarregadoTest, ExpenseAccounts) {
    const QString caminho =
        QStringLiteral("&Cadastro de Contas|Contas &de Despesas fixas e variáveis");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        Grid* contas = filho<Grid>(w, QStringLiteral("GRID1"));
        const int linha = linhaCom(contas, 2, QStringLiteral("9.9.9"));
        ASSERT_GT(linha, 0);
        clicarCelula(contas, linha, 7);
        ASSERT_TRUE(contas->isChecked(linha, 7));
        clicar(w, QStringLiteral("&Alterar"));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"four decimals and nulls",
                    [&] {
                        mercado().exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO, "
                                       "VARIAVEL_OU_FIXA, DIA_MES_VENCIMENTO, VALOR) VALUES "
                                       "('9.9.9', ?, NULL, NULL, 12345678)",
                                       {QStringLiteral("Água e esgoto — filial ")});
                    }}},
                  gravar);
}

// Titles: a payable found by its number, opened from the search and saved as it stands, with a
// lower-case accented description, NULL notes and a supplier the list lacks.
TEST_F(GravarComoCarregadoTest, PayableTitles) {
    const QString caminho = QStringLiteral("&Lançamentos|Contas a &Pagar");
    QString erro;
    ASSERT_TRUE(criarFinanceiroDemo(app().paths(), QDate(2026, 3, 10), &erro))
        << erro.toStdString();
    QVariantList titulo; // read once the finance database is open
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Listar"));
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(7)")), titulo[1].toString());
        clicar(w, QStringLiteral("&Pesquisar"));
        Grid* achados = filho<Grid>(w, QStringLiteral("grid_pesquisa"));
        ASSERT_GE(achados->maxRows(), 1);
        duploCliqueCelula(achados, 1, 1);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"case, nulls, an old supplier and an inactive plan",
                    [&] {
                        titulo = financeiro().linha(
                            "SELECT INDICE, TITULO FROM N_CONTA_PAGAR "
                            "WHERE STATUS IN ('ABERTO', 'ATRASADO') ORDER BY INDICE");
                        ASSERT_EQ(titulo.size(), 2);
                        financeiro().exec("UPDATE N_CONTA_PAGAR SET DESCRICAO = ?, OBS = NULL, "
                                          "FORNECEDOR_ID = '11222333000181', "
                                          "FORNECEDOR_DESCRICAO = 'FORNECEDOR ANTIGO' "
                                          "WHERE INDICE = ?",
                                          {QStringLiteral("conta de luz — março"), titulo[0]});
                        financeiro().exec("UPDATE PLANO_CONTAS SET INATIVO = 1 WHERE CODIGO = "
                                          "(SELECT PLANO_CONTAS FROM N_CONTA_PAGAR WHERE "
                                          "INDICE = ?)",
                                          {titulo[0]});
                    }}},
                  gravar);
}

// Receivables: a title whose customer key no entry of the customer list holds (a key longer
// than the list's, a key that is no number) keeps its key when saved as it stands.
TEST_F(GravarComoCarregadoTest, ReceivableTitles) {
    const QString caminho = QStringLiteral("&Lançamentos|Contas a &Receber");
    QString erro;
    ASSERT_TRUE(criarFinanceiroDemo(app().paths(), QDate(2026, 3, 10), &erro))
        << erro.toStdString();
    QVariantList titulo; // read once the finance database is open
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Listar"));
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(7)")), titulo[1].toString());
        clicar(w, QStringLiteral("&Pesquisar"));
        Grid* achados = filho<Grid>(w, QStringLiteral("grid_pesquisa"));
        ASSERT_GE(achados->maxRows(), 1);
        duploCliqueCelula(achados, 1, 1);
        clicar(w, QStringLiteral("&Gravar"));
    };
    const auto cliente = [&](const char* chave) {
        return [&, chave] {
            titulo = financeiro().linha("SELECT INDICE, TITULO FROM N_CONTAS_RECEBER "
                                        "WHERE STATUS IN ('ABERTO', 'ATRASADO') ORDER BY INDICE");
            ASSERT_EQ(titulo.size(), 2);
            financeiro().exec("UPDATE N_CONTAS_RECEBER SET CLIENTE_ID = ?, CLIENTE_DESCRICAO = "
                              "'CLIENTE ANTIGO' WHERE INDICE = ?",
                              {QString::fromLatin1(chave), titulo[0]});
        };
    };
    conferirCasos(caminho,
                  {{"a key of eleven digits", cliente("12345678909")},
                   {"a key that is no number", cliente("C-17")}},
                  gravar);
}

// Tax table: the twelve situations and the default taxes saved as loaded, with NULL cells,
// blanks around a code and a thirteenth row the window does not show.
TEST_F(GravarComoCarregadoTest, TaxTable) {
    const QString caminho = QStringLiteral("&Diversos|Criar/Al&terar Alíquotas");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"nulls, blanks and a row past the twelfth",
                    [&] {
                        mercado().exec("UPDATE ALIQUOTA SET CFOP = NULL, CST = ' 00', DESCRICAO "
                                       "= ? WHERE SEQUENCIA = 2",
                                       {QStringLiteral("Isenção — substituição tributária ")});
                        mercado().exec("INSERT INTO ALIQUOTA (SEQUENCIA, CORRESPONDENTE, "
                                       "DESCRICAO) VALUES (13, 'T13', 'EXTRA')");
                        mercado().exec("DELETE FROM IMPOSTOS");
                        mercado().exec("INSERT INTO IMPOSTOS (PIS, COFINS, IPI, CFOP, GENERO, "
                                       "CEST, NCM) VALUES ('1.65', '7.60', NULL, '5102', '00', "
                                       "NULL, '2202.10.00')");
                    }}},
                  gravar);
}

// Orders: an open order found by its customer's name, opened and saved as it stands, with a time
// in its date, a unit price of four decimals and blanks around the name.
TEST_F(GravarComoCarregadoTest, Orders) {
    const QString caminho = QStringLiteral("&Diversos|&Controle de Pedidos");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        // The search is modal: the operator types in it while the click waits for it.
        QTimer::singleShot(0, [&] {
            QWidget* pesquisa = app().windows().loaded(QStringLiteral("pedexist"));
            ASSERT_NE(pesquisa, nullptr);
            abrirJanela(pesquisa);
            digitarNaCaixa(filho<QLineEdit>(pesquisa, QStringLiteral("Text1")),
                           QStringLiteral("CONCEIÇÃO"), Qt::Key_Return);
            clicar(pesquisa, QStringLiteral("&Abrir o pedido"));
            if (pesquisa->isVisible()) pesquisa->hide();
        });
        clicar(w, QStringLiteral("Pesquisar pedido &existente"));
        abrirJanela(w);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"time, four decimals and blanks",
                    [&] {
                        mercado().exec("INSERT INTO PEDIDO (NUMEROPEDIDO, CLIENTE, DATA) VALUES "
                                       "(900, ?, '2026-03-05 14:22:10')",
                                       {QStringLiteral("JOSÉ DA CONCEIÇÃO ")});
                        const QString codigo =
                            mercado()
                                .textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO")
                                .value(2);
                        mercado().exec("INSERT INTO PEDIDO2 (NUMEROPEDIDO, CODIGO, DESCRICAO, "
                                       "QUANTIDADE, PRECOUNITARIO, PRECOTOTAL) VALUES (900, ?, "
                                       "'QUEIJO MINAS PADRÃO', '1.5', '1.2345', '1.85')",
                                       {codigo});
                    }}},
                  gravar);
}

// Poster settings: the row saved as loaded, with a NULL colour, an accented title with a blank
// and a font size with a fraction.
TEST_F(GravarComoCarregadoTest, PosterSettings) {
    const QString caminho = QStringLiteral("&Relatórios|Carta&z");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Gravar configuração acima"));
    };
    conferirCasos(caminho,
                  {{"nulls, accents and a fraction",
                    [&] {
                        mercado().exec("UPDATE CARTAZ SET TITULO = ?, CORCORPO = NULL, "
                                       "TAMANHOFONTEPRECO = 60.5, FONTECORPO = 'Arial'",
                                       {QStringLiteral("OFERTA IMPERDÍVEL ")});
                    }}},
                  gravar);
}

// Label layouts: the Datamax and the TSC layouts saved as loaded, with empty (NULL) fields and
// a decimal in a position.
TEST_F(GravarComoCarregadoTest, LabelLayouts) {
    const QString caminho = QStringLiteral("&Diversos|Definir a &impressora para gôndola");
    QString erro;
    ASSERT_TRUE(abrirTermica(termica_, app().paths(), &erro)) << erro.toStdString();
    for (const char* aba : {"&Datamax/Argox", "&TSC245"}) {
        SCOPED_TRACE(aba);
        const auto gravar = [&] {
            QWidget* w = abrir(caminho);
            ASSERT_NE(w, nullptr);
            clicarAba(w, QString::fromUtf8(aba));
            clicar(w, QStringLiteral("G&ravar e sair"));
        };
        conferirCasos(
            caminho,
            {{"nulls and a decimal",
              [&] {
                  termica_.exec("UPDATE TERMICA1 SET PRIMEIRA_X = '10.50', RESERVA_7 = NULL");
                  termica_.exec(
                      "UPDATE TERMICA2 SET PRIMEIRA_FONTE = ' 9 ', DESCRICAO_FONTE = NULL");
              }}},
            gravar);
    }
}

// The product record's batch tab: a product found by its code and the batch saved with nothing
// typed, its prices of four decimals, an active promotion and NULL columns as stored.
TEST_F(GravarComoCarregadoTest, ProductBatchTab) {
    const QString caminho = QStringLiteral("&Pesquisa|&Produtos");
    const QString codigo = mercado()
                               .textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY "
                                       "COD_PRODUTO")
                               .value(7);
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicarAba(w, QStringLiteral("Lote"));
        digitarNaCelula(filho<Grid>(w, QStringLiteral("grid5")), 1, 1, codigo);
        clicar(w, QStringLiteral("Iniciar Pesquisa"));
        ASSERT_EQ(filho<Grid>(w, QStringLiteral("grid4"))->maxRows(), 1);
        clicar(w, QStringLiteral("Gravar alterações"));
    };
    conferirCasos(caminho,
                  {{"four decimals, a promotion and nulls",
                    [&] {
                        mercado().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = "
                                       "29999, PRECOPROMOCAO = 19999, PROMOCAOATIVA = 1, "
                                       "INICIOPROMOCAO = '2026-03-01', CLIENTE_MAIS = NULL, "
                                       "NCM = NULL, GENERO = '00', ESTOQUEATUAL = 12.3456, "
                                       "ALIQ_NAC = NULL, ALIQ_IMP = NULL, "
                                       // Every product the batch saves is sent to the labels
                                       // and the checkouts: these marks are its own.
                                       "METODO = 1, ETIQUETAS = 1, IMPRESSO = 0 "
                                       "WHERE COD_PRODUTO = ?",
                                       {codigo});
                    }}},
                  gravar);
}

// Cheques received: a cheque chosen by its row number and saved with nothing typed keeps its
// situation and its observation.
TEST_F(GravarComoCarregadoTest, ReceivedCheques) {
    const QString caminho = QStringLiteral("Ch&eques|&Cadastrar cheque recebido");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        // Found by its number, the sixth criterion.
        digitarNaCelula(filho<Grid>(w, QStringLiteral("grid2")), 1, 6, QStringLiteral("000123"));
        clicar(w, QStringLiteral("&Pesquisar"));
        Grid* cheques = filho<Grid>(w, QStringLiteral("grid1"));
        ASSERT_EQ(cheques->maxRows(), 1);
        QHeaderView* numeros = cheques->verticalHeader();
        QTest::mouseClick(numeros->viewport(), Qt::LeftButton, {},
                          QPoint(numeros->width() / 2, numeros->sectionViewportPosition(0) + 3));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"an observation and a situation",
                    [&] {
                        mercado().exec("INSERT INTO FORMAS_DE_PAGAMENTO (data_entrada, "
                                       "DATA_VENCIMENTO, VALOR, SITUACAO, NUM_BANCO, NUM_CHEQUE, "
                                       "OBS) VALUES ('2026-03-01', '2026-04-01', 150000, "
                                       "'DEV.1ªVEZ', 341, '000123', ?)",
                                       {QStringLiteral("Cliente avisado — reapresentar")});
                    }},
                   {"a situation no longer listed",
                    [&] {
                        mercado().exec("UPDATE FORMAS_DE_PAGAMENTO SET SITUACAO = 'PROTESTO', "
                                       "OBS = NULL");
                    }}},
                  gravar);
}

// The product record's lists that save what they list: quantity limits, the products that ask
// for the supervisor and the products without taxes, each listed and saved with nothing typed.
TEST_F(GravarComoCarregadoTest, ProductRecordLists) {
    const QString caminho = QStringLiteral("&Pesquisa|&Produtos");
    const QStringList codigos =
        mercado().textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY COD_PRODUTO");
    const auto preparar = [&] {
        mercado().exec("UPDATE PRODUTOS SET PRECO2 = 2.5, UNIT1 = 1 WHERE COD_PRODUTO = ?",
                       {codigos.value(9)});
        mercado().exec("UPDATE PRODUTOS SET PRECO2 = 0.333, UNIT1 = 2, NCM = NULL, PIS = NULL, "
                       "COFINS = '', IPI = NULL, CFOP = '0', GENERO = NULL WHERE COD_PRODUTO = ?",
                       {codigos.value(10)});
    };
    {
        SCOPED_TRACE("limits");
        conferirCasos(caminho, {{"a limit with three decimals", preparar}}, [&] {
            QWidget* w = abrir(caminho);
            ASSERT_NE(w, nullptr);
            clicarAba(w, QStringLiteral("Qt.Limit."));
            clicar(w, QStringLiteral("Listar"));
            ASSERT_GE(filho<Grid>(w, QStringLiteral("grid_qt_limite"))->maxRows(), 2);
            clicar(w, QStringLiteral("Gravar alterações"));
        });
    }
    {
        SCOPED_TRACE("supervisor");
        conferirCasos(caminho, {{"a mark of 2", preparar}}, [&] {
            QWidget* w = abrir(caminho);
            ASSERT_NE(w, nullptr);
            clicarAba(w, QStringLiteral("Diversos"));
            clicarAba(w, QStringLiteral("Produtos com Supervisor"));
            ASSERT_GE(filho<Grid>(w, QStringLiteral("Grid_supervisor"))->maxRows(), 1);
            clicar(w, QStringLiteral("Gravar"));
        });
    }
    {
        SCOPED_TRACE("without taxes");
        // Opening this page fills a NULL tax with 0 by itself: the product lacks its taxes as
        // zeros the list shows otherwise ("0.00", "00").
        const auto zeros = [&] {
            mercado().exec("UPDATE PRODUTOS SET NCM = '', PIS = '0.00', COFINS = ' 0', IPI = "
                           "'0', CFOP = '0', GENERO = '00' WHERE COD_PRODUTO = ?",
                           {codigos.value(10)});
        };
        conferirCasos(caminho, {{"zero taxes", zeros}}, [&] {
            QWidget* w = abrir(caminho);
            ASSERT_NE(w, nullptr);
            clicarAba(w, QStringLiteral("Diversos"));
            clicarAba(w, QStringLiteral("Sem NCM/PIS/COFINS/IPI/CFOP"));
            clicar(w, QStringLiteral("Listar"));
            ASSERT_GE(filho<Grid>(w, QStringLiteral("GRID_NCM"))->maxRows(), 1);
            clicar(w, QStringLiteral("Gravar"));
        });
    }
}

// Groups: a group found by its name and saved as it stands, with a margin of three decimals, a
// lower-case accented name and blanks.
TEST_F(GravarComoCarregadoTest, Groups) {
    const QString janela = QStringLiteral("PGRUPOS");
    const auto gravar = [&] {
        QWidget* w = abrir(janela);
        ASSERT_NE(w, nullptr);
        // The demo's FRIOS (a NULL margin), then the group of the case.
        for (const char* nome : {"FRIOS", "Laticínios"}) {
            digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(1)")), QString::fromUtf8(nome),
                           Qt::Key_Return);
            clicar(w, QStringLiteral("&Gravar"));
        }
    };
    conferirCasos(
        janela,
        {{"three decimals, case and blanks",
          [&] {
              mercado().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO, PERCENTUALLUCRO) "
                             "VALUES (900, ?, 12.345)",
                             {QStringLiteral("Frios e Laticínios ")});
          }},
         {"no margin",
          [&] { mercado().exec("UPDATE GRUPOS SET PERCENTUALLUCRO = NULL WHERE CODIGO = 900"); }}},
        gravar);
}

// Batch price edit: the products of a group listed and saved with nothing typed, with prices of
// four decimals, a NULL cliente+ price and an active promotion.
TEST_F(GravarComoCarregadoTest, BatchPriceEdit) {
    const QString caminho = QStringLiteral("&Diversos|Alteração por &Lote");
    const QString codigo = mercado()
                               .textos("SELECT COD_PRODUTO FROM PRODUTOS ORDER BY "
                                       "COD_PRODUTO")
                               .value(12);
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        Grid* filtro = filho<Grid>(w, QStringLiteral("grid5"));
        digitarNaCelula(filtro, 1, 1, codigo);
        clicarCelula(filtro, 1, 7);
        ASSERT_EQ(filho<Grid>(w, QStringLiteral("grid4"))->maxRows(), 1);
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"four decimals, nulls and a promotion",
                    [&] {
                        mercado().exec("UPDATE PRODUTOS SET PRECOCOMPRA = 12345, PRECOVENDA = "
                                       "29999, PRECOPROMOCAO = 19999, PROMOCAOATIVA = 1, "
                                       "CLIENTE_MAIS = NULL, DESCRICAO = ? WHERE COD_PRODUTO = ?",
                                       {QStringLiteral("Pão de Queijo Congelado — 1kg"), codigo});
                    }}},
                  gravar);
}

// Accounts ("FF"): an account called by its code and saved as it stands, with blanks around its
// name, no balance and no kind; nothing changed, nothing audited.
TEST_F(GravarComoCarregadoTest, MoneyAccounts) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("FF"));
        ASSERT_NE(w, nullptr);
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(0)")), QStringLiteral("77"));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(QStringLiteral("FF"),
                  {{"blanks, no balance, no kind",
                    [&] {
                        mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                       "debitocredito) VALUES ('77', ?, NULL, NULL)",
                                       {QStringLiteral("  Caixa da padaria ")});
                    }},
                   {"an inflow account with a balance",
                    [&] {
                        mercado().exec("UPDATE CONTAS SET descricao = ?, SALDO = 12345678, "
                                       "debitocredito = '0' WHERE Codigo = '77'",
                                       {QStringLiteral("Banco do Brasil — conta 1234-5 ")});
                    }}},
                  gravar, true);
}

// The names of the special prices ("dpe"), saved by "&Sair": positions with gaps, blanks around
// a name, a name in lower case.
TEST_F(GravarComoCarregadoTest, SpecialPriceNames) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("dpe"));
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Sair"));
    };
    conferirCasos(QStringLiteral("dpe"),
                  {{"gaps and blanks",
                    [&] {
                        mercado().exec("DELETE FROM DESCRICAO_DOS_PRECOS_ESPECIAIS");
                        mercado().exec("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, "
                                       "DESCRICAO) VALUES (2, ' ATACADO '), (5, ?), (9, 'vip')",
                                       {QStringLiteral("Funcionário")});
                    }}},
                  gravar);
}

// Supplier search ("PFORNEC"): a supplier found by its legal name and saved as it stands, with a
// stored delivery time of 0 days and NULL columns.
TEST_F(GravarComoCarregadoTest, SupplierSearch) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("PFORNEC"));
        ASSERT_NE(w, nullptr);
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(1)")),
                       QStringLiteral("ZZ DISTRIBUIDORA PRAZO"));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(QStringLiteral("PFORNEC"),
                  {{"no days for delivery",
                    [&] {
                        mercado().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, "
                                       "CGC, STATUS, OBS) VALUES (901, ?, 'Prazo Zero', NULL, 0, "
                                       "NULL)",
                                       {QStringLiteral("ZZ DISTRIBUIDORA PRAZO ZERO LTDA")});
                    }}},
                  gravar);
}

// Older payables ("lstcpag"): the month listed and "&Gravar Alterações" with nothing typed, over
// a payable of four decimals, no mark and no payment; nothing changed, nothing audited.
TEST_F(GravarComoCarregadoTest, OlderPayables) {
    const auto gravar = [&] {
        QWidget* w = abrir(QStringLiteral("lstcpag"));
        ASSERT_NE(w, nullptr);
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(0)")),
                       QStringLiteral("01/03/2026"));
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(1)")),
                       QStringLiteral("31/03/2026"));
        clicar(w, QStringLiteral("&Listar agora"));
        clicar(w, QStringLiteral("&Gravar Alterações"));
    };
    conferirCasos(QStringLiteral("lstcpag"),
                  {{"four decimals, no mark, no payment",
                    [&] {
                        if (!mercado().scalar("SELECT 1 FROM CONTAS").isValid())
                            mercado().exec("INSERT INTO CONTAS (Codigo, descricao, SALDO, "
                                           "debitocredito) VALUES ('1', 'CAIXA', 0, '1')");
                        mercado().exec("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, "
                                       "DOCUMENTO, VALOR, DATAPAGAMENTO, VALORPAGO, BAIXA, "
                                       "CODIGO_CONTA) VALUES ('2026-03-12', ?, '10.1  ALUGUEL', "
                                       "12345678, NULL, NULL, NULL, NULL)",
                                       {QStringLiteral("Conta de água — março")});
                    }}},
                  gravar, true);
}

// Count by listing ("ballista"): the whole list saved with "Somente os Contados" and nothing
// counted: nothing changes and nothing is audited.
TEST_F(GravarComoCarregadoTest, CountByListing) {
    const QString caminho = QStringLiteral("&Diversos|Lançar &Balanço|Simples por &Listagem");
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        clicar(w, QStringLiteral("&Listar"));
        clicar(w, QStringLiteral("Somente os &Contados"));
        dialogos().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Gravar"));
        // The window's own question, with its stop icon, and nothing else.
        ASSERT_EQ(dialogos().texts(),
                  QStringList{QStringLiteral("ATENÇÃO, VOCÊ ESTÁ PRESTES A MUDAR AS QUANTIDADES "
                                             "JÁ EXISTENTES NO ESTOQUE, DEVO PROSSEGUIR? ")});
        dialogos().clear();
    };
    conferirCasos(caminho,
                  {{"stocks of three decimals and none",
                    [&] {
                        mercado().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2.5 WHERE "
                                       "COD_PRODUTO = (SELECT MIN(COD_PRODUTO) FROM PRODUTOS)");
                        mercado().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = NULL WHERE "
                                       "COD_PRODUTO = (SELECT MAX(COD_PRODUTO) FROM PRODUTOS)");
                    }}},
                  gravar, true);
}

// Simple count ("balanco"): a product called by its code and saved with a difference of 0.
TEST_F(GravarComoCarregadoTest, SimpleCount) {
    const QString caminho = QStringLiteral("&Diversos|Lançar &Balanço|&Simples");
    QString codigo;
    const auto gravar = [&] {
        QWidget* w = abrir(caminho);
        ASSERT_NE(w, nullptr);
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(0)")), codigo);
        digitarNaCaixa(filho<QLineEdit>(w, QStringLiteral("Text1(3)")), QStringLiteral("0"));
        clicar(w, QStringLiteral("&Gravar"));
    };
    conferirCasos(caminho,
                  {{"a stock of three decimals",
                    [&] {
                        codigo =
                            mercado().scalar("SELECT MIN(COD_PRODUTO) FROM PRODUTOS").toString();
                        mercado().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 2.125 WHERE "
                                       "COD_PRODUTO = ?",
                                       {codigo});
                    }}},
                  gravar);
}

} // namespace
} // namespace kv::test
