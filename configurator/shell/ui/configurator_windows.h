#pragma once

class QDialog;
class TFFabrikoreFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;

// The ten windows of the configurator, in the order they are created. A null entry is a window
// this build does not have yet.
struct ConfiguratorWindows {
    TFFabrikoreFirmWare *FFabrikoreFirmWare = nullptr;
    TFNew_Project *FNew_Project = nullptr;
    TFOpenConf *FOpenConf = nullptr;
    TFAbout *FAbout = nullptr;
    QDialog *FParGen = nullptr;
    TFSoftOptions *FSoftOptions = nullptr;
    QDialog *FPDOReceive = nullptr;
    QDialog *FPDOTransmit = nullptr;
    QDialog *FBootSer = nullptr;
    QDialog *FBootTCP = nullptr;
};
