#pragma once

#include <QString>

// Why device images are no configuration, and what a configuration made from them assumes.
struct RecoveryTexts {
    // Why one image is refused; "image %1: %2" puts the image's number before it.
    QString imageRefused;
    QString empty;
    QString erased;
    QString tooShort;              // %1 the size, in one of the two below
    QString byteCountOne;          // %1 is 1
    QString byteCountMany;         // %1 bytes
    QString offsetsDoNotFit;       // %1-%3 the offsets, %4 the size
    QString countsDiffer;          // %1, %2 the counts, %3, %4 the tables' rows
    QString notErasedAfterBlock;   // %1 the offset
    QString neitherBlockNorErased; // %1 the offset
    QString bankRowsBeyond;        // %1, %2 the rows, %3 the most a device holds
    QString checksumWrong;         // %1 the size
    QString bank2RowsBeyond;       // %1, %2 the rows, %3 what the device holds
    QString constantDiffers;       // %1 the image, %2 the field, %3 its value, %4 the constant
    QString noTextGives;           // %1 the image, %2 the field, %3 its value, %4 the element
    QString fieldsDisagree;        // %1 the image, %2 the field, %3 its value, %4 the element, %5 its text
    QString parameterBlock;
    QString receiveEntry;   // %1 its number
    QString transmitEntry;  // %1 its number
    QString byteNotZero;    // %1 the record, %2 the byte, %3 its value
    QString entryPastCount; // %1 the entry, %2 the count
    QString notOneOfEach;
    QString notOneConfiguration;
    QString notOurLayout;
    QString folderNotEmpty; // %1 the folder the configuration was to be made in

    // What the images do not hold, one line a field.
    QString assumedNoGatewayBank;
    QString assumedNoParGen;
    QString assumedDeviceByRows; // %1 the rows of the first device, %2 the device
    QString assumedDevice;       // %1 the device
    QString assumedTiming;
    QString assumedNoGatewayBank2;
    QString assumedMnemonic;
};
