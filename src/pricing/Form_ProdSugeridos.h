#pragma once

#include "platform/db.h"
#include "platform/grid.h"
#include "pricing/reclamacao.h"

#include <QDate>
#include <QHash>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class ProcessRunner;

// "Produtos sugeridos pelos clientes": the notes the checkouts take of products customers asked
// for, listed by period, printed, exported and deleted one by one from "reclamacao.mdb".
class Form_ProdSugeridos : public QWidget {
    Q_OBJECT
public:
    Form_ProdSugeridos(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{};      // "Data Inicial", "Data Final"
    std::array<QPushButton*, 2> Command5{}; // "ººº": the calendar for each date
    QFrame* Frame3;
    QCalendarWidget* data_1;
    Grid* grid_prodSugeridos;
    QPushButton* Command2; // "&Pesquisar"
    // "E&xcluir", "&Imprimir", "&Excel", "&Sair".
    std::array<QPushButton*, 4> Command1{};

    // Clears the dates and the grid; the buttons that need rows go off.
    void LIMPAR();
    // "&Pesquisar": the notes of the period typed (the last 30 days when both dates are empty).
    void pesquisar();
    void prodExcluir();
    void Imprimir_sugeridos();
    void Salvar_excel_sugeridos();

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void abrirBanco();
    // The notes of the period into the grid; the period is remembered as the one listed.
    void listar(const QDate& de, const QDate& ate);
    void mostrarCalendario(int campo);
    void habilitar(bool comLinhas);

    App& app_;
    ProcessRunner& processos_;
    Database reclamacao_;
    QString erroAbertura_;
    // The notes listed, by INDICE: a deletion takes the note as it was listed.
    QHash<qint64, Reclamacao> listadas_;
    int campoCalendario_ = 0;
    QString destino_;
    // The period the grid lists: a deletion lists it again.
    std::optional<std::pair<QDate, QDate>> periodo_;
};

} // namespace kv
