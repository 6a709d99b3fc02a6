#include "billing/upi_payment.h"
#include "widgets/upi_qr_code.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(UpiPayment, RequestText) {
    struct Case {
        const char* address;
        const char* name;
        double amount;
        const char* text;
    };
    const Case cases[] = {
        {"shop@okaxis", "Your Shop Name", 99.5,
         "upi://pay?pa=shop@okaxis&pn=Your%20Shop%20Name&tn=Purchase&am=99.50&cu=INR"},
        // A name kept encoded is not encoded twice; paise round half away from zero.
        {"shop@okaxis", "Your%20Shop%20Name", 0.125,
         "upi://pay?pa=shop@okaxis&pn=Your%20Shop%20Name&tn=Purchase&am=0.13&cu=INR"},
        // A setting cannot add parameters of its own.
        {" a@b&am=1 ", "Chai & Co", 10,
         "upi://pay?pa=a@b%26am%3D1&pn=Chai%20%26%20Co&tn=Purchase&am=10.00&cu=INR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upiPaymentText(c.address, QString::fromUtf8(c.name), c.amount), c.text);
}

// The code drawn for the screen reads back, with a phone's decoder, as the
// request text itself.
TEST(UpiPayment, QrCodeDecodesToTheRequestText) {
    const QString text = upiPaymentText("shop@okaxis", "Your Shop Name", 99.5);
    const QImage image = qrCodeImage(text);
    ASSERT_FALSE(image.isNull());
    QTemporaryDir dir;
    const QString file = dir.filePath("upi.png");
    ASSERT_TRUE(image.save(file));
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", file});
    ASSERT_TRUE(zbar.waitForFinished(30000)) << "zbarimg (zbar-tools) must be installed";
    EXPECT_EQ(zbar.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), text);
}

} // namespace
