#pragma once

#include <QByteArray>

// The two images of one build. Made from scratch by every Create_Bin, written by Save_Bin.
struct ImageBuffers {
    QByteArray Bank_Buf;  // bank.bin, the configuration image
    QByteArray Bank2_Buf; // bank2.bin, the device parameter image

    qsizetype Bank_Len() const { return Bank_Buf.size(); }
    qsizetype Bank2_Len() const { return Bank2_Buf.size(); }
};
