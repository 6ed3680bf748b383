// The raster job through the built module against the pixel-by-pixel model, over
// random pictures, widths and row counts.

#include "pluginModule.h"
#include "qtPrinters.h"
#include "rasterModel.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QImage randomImage(std::mt19937 &random, int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.bytesPerLine(); ++x)
            image.scanLine(y)[x] = uchar(random());
    return image;
}

TEST(RasterJobModel, RandomPicturesWidthsAndRows)
{
    PluginModule module;
    ASSERT_TRUE(module.isLoaded()) << module.error();
    std::mt19937 random(576);
    const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_MonoLSB, qtlines::bytePerPixelFormat(),
                                      QImage::Format_RGB32};
    std::uniform_int_distribution<int> pictureWidth(1, 700), pictureHeight(1, 30);
    std::uniform_int_distribution<int> widthSlack(-40, 40), rowSlack(-5, 5);
    for (int trial = 0; trial < 400; ++trial) {
        QImage image = randomImage(random, pictureWidth(random), pictureHeight(random), formats[trial % 4]);
        int width = image.width() + widthSlack(random);
        int rows = image.height() + rowSlack(random);
        if (trial % 10 == 0)
            width = -width;
        if (trial % 17 == 0)
            image = QImage();
        const QImage before = image.copy();
        QVector<QByteArray> sendList = {QByteArray("earlier")};
        ASSERT_EQ(module.getSendBuffer(image, sendList, rows, width), 1);
        ASSERT_EQ(sendList, model::rasterJob(before, rows, width))
            << "picture " << before.width() << " x " << before.height() << ", rows " << rows << ", width " << width;
        ASSERT_EQ(image, before);
    }
}

TEST(RasterJobModel, WidestPrinterLineAndBeyond)
{
    PluginModule module;
    ASSERT_TRUE(module.isLoaded()) << module.error();
    std::mt19937 random(72);
    for (int width : {568, 575, 576, 577, 583, 584, 600, 1000, 4096}) {
        QImage image = randomImage(random, 4096, 3, QImage::Format_Mono);
        QVector<QByteArray> sendList;
        module.getSendBuffer(image, sendList, 3, width);
        ASSERT_EQ(sendList, model::rasterJob(image, 3, width)) << "width " << width;
    }
}

// Every number of bytes a row can send, each with a random partial last byte, and row
// counts below, at and past the picture's height.
TEST(RasterJobModel, EveryRowWidthAndRowsAroundTheHeight)
{
    PluginModule module;
    ASSERT_TRUE(module.isLoaded()) << module.error();
    std::mt19937 random(8);
    std::uniform_int_distribution<int> partial(0, 7), pixelSlack(-20, 20), pictureHeight(1, 4);
    for (int bytesPerRow = 0; bytesPerRow <= 80; ++bytesPerRow) {
        const int width = 8 * bytesPerRow + partial(random);
        QImage image = randomImage(random, qMax(1, width + pixelSlack(random)), pictureHeight(random),
                                   QImage::Format_Mono);
        for (int rows : {image.height() - 1, image.height(), image.height() + 1, image.height() + 3}) {
            QVector<QByteArray> sendList;
            module.getSendBuffer(image, sendList, rows, width);
            ASSERT_EQ(sendList, model::rasterJob(image, rows, width))
                << "picture " << image.width() << " x " << image.height() << ", rows " << rows << ", width " << width;
        }
    }
}

TEST(RasterJobModel, TallPictures)
{
    PluginModule module;
    ASSERT_TRUE(module.isLoaded()) << module.error();
    std::mt19937 random(1024);
    for (int width : {576, 601, 4096}) {
        for (int height : {1023, 1024, 1025}) {
            QImage image = randomImage(random, width, height, QImage::Format_Mono);
            for (int rows : {height - 1, height}) {
                QVector<QByteArray> sendList;
                module.getSendBuffer(image, sendList, rows, width);
                ASSERT_EQ(sendList, model::rasterJob(image, rows, width))
                    << "width " << width << ", height " << height << ", rows " << rows;
            }
        }
    }
}

} // namespace
