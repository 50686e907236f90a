#include "TestSupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// The data layer's tests run without a GUI: linking Qt Widgets here would hide a
// dependency of the core on them.
int main(int argc, char** argv) {
    tarvio::test::isolarPastaDeConfiguracao();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
