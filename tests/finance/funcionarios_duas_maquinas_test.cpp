// The employee search window on one machine while a second machine, on its own connection to
// the same main database, changes or deletes the employee on screen before "&Gravar".

#include "common/conflito.h"
#include "finance/PFUNC.h"
#include "finance/funcionarios.h"
#include "financeiro_fixture.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace kv::test {
namespace {

class FuncionariosDuasMaquinas : public FinanceiroFixture {
protected:
    void TearDown() override {
        app().windows().unload(QStringLiteral("PFUNC"));
        FinanceiroFixture::TearDown();
    }
    void cadastrar(const char* nome, qint64 numero) {
        FichaFuncionario f;
        f.nome = QString::fromUtf8(nome);
        f.numero = QString::number(numero);
        f.salario = QStringLiteral("1000");
        ASSERT_TRUE(gravarNovoFuncionario(mercado(), app().state, f).ok()) << nome;
    }
    QString coluna(const char* nome, qint64 numero) {
        return mercado()
            .scalar(QStringLiteral("SELECT %1 FROM FUNCIONARIOS WHERE NUMEROINTERNO = ?")
                        .arg(QString::fromLatin1(nome)),
                    {numero})
            .toString();
    }
};

// "&Gravar" after the other machine acted on the employee the window shows: a changed row is
// refused and read again, a deleted one reported; a change to a column the window does not
// write (the carried adjustment) lets the save through.
TEST_F(FuncionariosDuasMaquinas, GravarConfereOFuncionarioLido) {
    const struct {
        const char* nome;
        int linha; // in List1, by name
        qint64 numero;
        std::function<void(App&)> outraMaquina;
        QString mensagem; // empty: saved
        const char* nomeFinal;
        const char* campoFinal; // Text1(0) after the click
    } casos[] = {
        {"muda o nome", 0, 2,
         [](App& o) {
             FichaFuncionario f;
             f.nome = QStringLiteral("ANA DA OUTRA");
             f.salario = QStringLiteral("1000");
             ASSERT_TRUE(
                 alterarFuncionario(o.mercado(), o.state, *lerFuncionario(o.mercado(), 2), f).ok());
         },
         mensagemOutraMaquina(), "ANA DA OUTRA", "ANA DA OUTRA"},
        {"exclui", 1, 3,
         [](App& o) {
             ASSERT_TRUE(
                 excluirFuncionario(o, *lerFuncionario(o.mercado(), 3), QStringLiteral("BETO"))
                     .ok());
         },
         QStringLiteral("Este funcionário não está mais cadastrado."), "", "SALVO AQUI"},
        {"muda o ajuste",
         2,
         4,
         [](App& o) {
             o.mercado().exec(
                 QStringLiteral("UPDATE FUNCIONARIOS SET AJUSTE = 50 WHERE NUMEROINTERNO = 4"));
         },
         {},
         "SALVO AQUI",
         "SALVO AQUI"},
    };
    cadastrar("ANA", 2);
    cadastrar("BETO", 3);
    cadastrar("CARLOS", 4);
    menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Pesquisa"));
    PFUNC* w = janela<PFUNC>(QStringLiteral("PFUNC"));
    ASSERT_NE(w, nullptr);
    OutraMaquina outra(store);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        w->List1->setCurrentRow(c.linha);
        ASSERT_EQ(w->numeroMostrado(), c.numero);
        w->Text1[0]->setText(QStringLiteral("SALVO AQUI"));
        c.outraMaquina(outra.app);
        dialogos().clear();
        w->Command1[0]->click();
        EXPECT_EQ(dialogos().texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(coluna("NOMEDOFUNCIONARIO", c.numero), QString::fromUtf8(c.nomeFinal));
        EXPECT_EQ(w->Text1[0]->text(), QString::fromUtf8(c.campoFinal));
        if (c.mensagem == mensagemOutraMaquina()) {
            // Read again: a second "&Gravar" saves over what the window now shows.
            w->Text1[2]->setText(QStringLiteral("1100"));
            dialogos().clear();
            w->Command1[0]->click();
            EXPECT_TRUE(dialogos().texts().isEmpty());
            EXPECT_EQ(coluna("NOMEDOFUNCIONARIO", c.numero), QStringLiteral("ANA DA OUTRA"));
            EXPECT_EQ(coluna("SALARIO_NOMINAL", c.numero), QStringLiteral("11000000"));
        }
    }
}

// "&Excluir" after the other machine deleted the employee on screen and registered a new one
// under the freed number: the new employee is kept, the refusal said, the list read again.
TEST_F(FuncionariosDuasMaquinas, ExcluirNaoAlcancaONovoDoNumero) {
    cadastrar("ANA", 2);
    cadastrar("BETO", 3);
    menuFinanceiro(QStringLiteral("&Salários|&Funcionários|&Pesquisa"));
    PFUNC* w = janela<PFUNC>(QStringLiteral("PFUNC"));
    ASSERT_NE(w, nullptr);
    w->List1->setCurrentRow(1);
    ASSERT_EQ(w->numeroMostrado(), 3);
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(excluirFuncionario(outra.app, *lerFuncionario(outra.app.mercado(), 3),
                                       QStringLiteral("BETO"))
                        .ok());
        FichaFuncionario f;
        f.nome = QStringLiteral("CIDA");
        f.numero = QStringLiteral("3");
        f.salario = QStringLiteral("1200");
        ASSERT_TRUE(gravarNovoFuncionario(outra.app.mercado(), outra.app.state, f).ok());
    }
    const qsizetype auditadas = auditoria().size();
    dialogos().clear();
    dialogos().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Excluir"));
    EXPECT_EQ(dialogos().texts(),
              (QStringList{QStringLiteral("DESEJA REALMENTE EXCLUIR ESTE FUNCIONÁRIO?"),
                           mensagemOutraMaquina()}));
    EXPECT_EQ(coluna("NOMEDOFUNCIONARIO", 3), QStringLiteral("CIDA"));
    EXPECT_EQ(auditoria().size(), auditadas);
    EXPECT_EQ(w->List1->count(), 2);
}

} // namespace
} // namespace kv::test
