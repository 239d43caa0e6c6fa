#pragma once

#include "platform/grid.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kv {

class App;

// "Motivos para mudança de quantidades e sazonalidades.": the reasons for a stock change and
// the standard seasons, typed into two one-column lists, reordered and saved together.
class MOT : public QWidget {
    Q_OBJECT
public:
    explicit MOT(App& app, QWidget* parent = nullptr);

    // Rows each list offers; a move down stops before row 299 whatever this is.
    static constexpr int kLinhas = 298;
    static constexpr int kLimiteDescida = 299;

    Grid* GRID1; // "Descrição dos Motivos"
    Grid* grid2; // "Descreva as Sazonalidades padrão"
    // 1 up and 0 down under the reasons, 2 up and 3 down under the seasons.
    std::array<QPushButton*, 4> Command1{};
    QPushButton* Command2; // "&Gravar tudo e sair"
    QLabel* Label1;        // the red bar

    // Beeps given by refused moves, for the tests to count.
    int bipes() const { return bipes_; }

private:
    void Form_Load();
    void Command1_Click(int indice);
    void mover(Grid& grade, int passo);
    void Command2_Click();
    void bipar();

    App& app_;
    int bipes_ = 0;
    // The lists as read, for the save to compare.
    QStringList motivosLidos_;
    QStringList sazonalidadesLidas_;
};

} // namespace kv
