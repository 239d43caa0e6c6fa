#pragma once

#include "platform/process.h"

#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv {

class App;
class Grid;
struct LinhaMudanca;

// The mass tax-code change "Mudar alíquotas": lists products by description (Text2) and group
// (Combo1), puts the situation chosen in Combo2 into every listed row ("&Mudar") or takes the
// ones typed in "Nova", and saves ("&Gravar") the listed products only, as a set when every row
// carries a situation or product by product; a product another machine changed since it was
// listed keeps its situation and is named. A double click takes a row off the list.
class REAJALIQ : public QWidget {
    Q_OBJECT
public:
    REAJALIQ(App& app, ProcessRunner& processos, QWidget* parent = nullptr);

    // Where the printout goes: a printer's name or a ".pdf" path; empty for the current printer.
    void setDestinoImpressao(const QString& destino) { destino_ = destino; }

    QLineEdit* Text2;
    QComboBox* Combo1;
    QComboBox* Combo2;
    Grid* grid1;
    QPushButton* Command2;                  // "&Mudar"
    QPushButton* Command3;                  // "&Pesquisar"
    std::array<QPushButton*, 5> Command1{}; // 0 "&Imprimir", 1 "&Sair", 4 "&Gravar"

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    // Builds the list from the filters.
    void ler();
    void mudar();
    void gravar();
    void imprimirgrid();
    void retirarLinha(int linha);
    std::vector<LinhaMudanca> linhas() const;

    App& app_;
    // Never used to run a program: this printout has no matrix-printer road.
    ProcessRunner& processos_;
    QString destino_;
    bool carregando_ = true;
    // The description and group the list shown was made under, whatever was typed since.
    QString descricaoListada_;
    QString grupoListado_;
};

} // namespace kv
