// Writes the chart of each of the chart tests' cases, NAME.svg in the folder
// given, for the test that renders them.
#include "ChartCases.h"
#include "history/Chart.h"

#include <fstream>
#include <iostream>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "Usage: chart-samples FOLDER\n";
        return 2;
    }
    for (const HistoryTest::ChartCase &c : HistoryTest::ChartCases()) {
        CarluneHistory::THistoryMoney money;
        HistoryTest::FillMoney(c, money);
        const std::string path = std::string(argv[1]) + "/" + c.Name + ".svg";
        std::ofstream file(path, std::ios::binary);
        file << CarluneHistory::MoneyChartSvg(money);
        if (!file.flush()) {
            std::cerr << "chart-samples: cannot write " << path << '\n';
            return 1;
        }
        std::cout << path << '\n';
    }
    return 0;
}
