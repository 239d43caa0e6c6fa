#pragma once

#include "common/recording_runner.h"
#include "setup/loja.h"
#include "support/auditoria_teste.h"
#include "support/test_store.h"

#include <QCloseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {

// Stands in for a window of another subsystem: reports each showing; a modal one closes itself
// as soon as its loop runs.
class JanelaFalsa final : public QWidget {
public:
    JanelaFalsa(std::function<void()> aoMostrar, bool fechaSozinha)
        : aoMostrar_(std::move(aoMostrar)), fechaSozinha_(fechaSozinha) {}

protected:
    void showEvent(QShowEvent*) override {
        aoMostrar_();
        if (fechaSozinha_) QTimer::singleShot(0, this, &QWidget::hide);
    }

private:
    std::function<void()> aoMostrar_;
    bool fechaSozinha_;
};

// An open window that refuses to close while `recusa` holds, as one with unsaved work does;
// counts the requests.
class JanelaQueRecusa final : public QWidget {
public:
    bool recusa = true;
    int pedidos = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++pedidos;
        e->setAccepted(!recusa);
    }
};

// A store with its main database, an operator of the given rights digits and configuration
// items, for the main windows and the daily maintenance.
class LojaJanelas : public ::testing::Test {
protected:
    explicit LojaJanelas(bool driveC = true,
                         QDateTime agora = QDateTime(QDate(2026, 3, 10), QTime(9, 30)),
                         Bancos bancos = Bancos::DaExecucao)
        : store(driveC, std::move(agora), bancos) {}

    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(OpcoesLoja{}, &erro)) << erro.toStdString();
        operador(QStringLiteral("11111111"));
        item(1, QStringLiteral("MERCADO DO TESTE"));
    }

    App& app() { return store.app(); }

    // The operator "1<TESTE>" + the eight rights digits, with ACESSO.ESTOQUE and FINANCEIRO.
    void operador(const QString& digitos, int estoque = 0, int financeiro = 0) {
        RunState& s = app().state;
        s.codigo_operador = QStringLiteral("1<TESTE>") + digitos;
        s.nome_operador = s.codigo_operador;
        s.id_operador = 1;
        s.direitos_operador_1 = digitos.left(4);
        s.direitos_operador_2 = digitos.mid(4, 4);
        s.perfil_operador = digitos.mid(2, 2);
        s.acesso_estoque = estoque;
        s.acesso_financeiro = financeiro;
    }

    void item(int n, const QString& valor) {
        QStringList& itens = app().state.itens_configuracao;
        while (itens.size() < n)
            itens << QString();
        itens[n - 1] = valor;
    }

    void produto(const QString& codigo, int promocaoAtiva = 0) {
        app().mercado().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, ESTOQUEATUAL, "
                             "PRECOVENDA, PROMOCAOATIVA) VALUES (?, '0', ?, 2.5, 39900, ?)",
                             {codigo, QStringLiteral("PRODUTO ") + codigo, promocaoAtiva});
    }

    // The action texts of the month's audit file, in order.
    QStringList auditoria() { return textosAuditoria(store); }

    // Registers a stand-in under a window name; each showing is listed in `abertas` with the
    // run state of that moment in `estadoAoAbrir`.
    void registrarFalsa(const QString& nome, bool fechaSozinha = false) {
        app().windows().add(nome, [this, nome, fechaSozinha] {
            return new JanelaFalsa(
                [this, nome] {
                    abertas << nome;
                    estadoAoAbrir = app().state;
                },
                fechaSozinha);
        });
    }

    TestStore store;
    RecordingRunner processos;
    QStringList abertas;
    RunState estadoAoAbrir;
};

} // namespace kv::test
