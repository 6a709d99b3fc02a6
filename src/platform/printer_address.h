#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// Where the receipt printer is, as the settings name it:
//   tcp://HOST:9100                    a network printer's raw port
//   file:///dev/usb/lp0                a printer device (USB)
//   serial:///dev/ttyUSB0?baud=9600    a serial port
//   cups://QUEUE                       a raw CUPS queue
class PrinterAddress {
public:
    enum class Kind { Tcp, File, Serial, Cups };

    // The address of a text of one of the forms above; nothing for any other text.
    static std::optional<PrinterAddress> parse(const QString& text);
    // One example of each form, one per line, for a refusal to show.
    static QString examples();

    Kind kind() const { return m_kind; }
    QString host() const { return m_host; }   // tcp
    quint16 port() const { return m_port; }   // tcp
    QString path() const { return m_path; }   // file and serial: the device
    int baud() const { return m_baud; }       // serial
    QString queue() const { return m_queue; } // cups
    // Where it is in the shop's words: "192.168.1.50:9100", "/dev/usb/lp0",
    // "/dev/ttyUSB0", "CUPS queue Receipt".
    QString place() const;

private:
    Kind m_kind = Kind::Tcp;
    QString m_host;
    quint16 m_port = 9100;
    QString m_path;
    int m_baud = 9600;
    QString m_queue;
};

} // namespace orvanta
