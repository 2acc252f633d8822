#pragma once

class TFFabrikoreFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFParGen;
class TFSoftOptions;
class TFPDOReceive;
class TFPDOTransmit;
class TFBootSer;
class TFBootTCP;

// The ten windows of the configurator, in the order they are created. A null entry is a window
// this build does not have yet.
struct ConfiguratorWindows {
    TFFabrikoreFirmWare *FFabrikoreFirmWare = nullptr;
    TFNew_Project *FNew_Project = nullptr;
    TFOpenConf *FOpenConf = nullptr;
    TFAbout *FAbout = nullptr;
    TFParGen *FParGen = nullptr;
    TFSoftOptions *FSoftOptions = nullptr;
    TFPDOReceive *FPDOReceive = nullptr;
    TFPDOTransmit *FPDOTransmit = nullptr;
    TFBootSer *FBootSer = nullptr;
    TFBootTCP *FBootTCP = nullptr;
};
