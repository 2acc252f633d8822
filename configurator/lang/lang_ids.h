/*
 * Gives the program's texts names for their places in two separate lists: the L constants index
 * SL_Lang, the T enumerators index ownTexts. Both lists start at 0, so a bare number means nothing
 * without its list. Language files address the same places by number, "STR<n>" for the first list
 * and "TXT<n>" for the second. A changed number must therefore be matched in the built-in English
 * texts and in the language files, or a window shows another entry's words. The two counts bound
 * the numbers that a file may set.
 */
#pragma once

// Indices into the string table SL_Lang, one name per entry, so windows carry no bare numbers.
// Prefixes name the window that shows the text.
namespace L {

inline constexpr int mainBegin = 0;
// Entry 0 belongs to mainBegin, so steps 1 to 8 have their own number as index: mainStep3 is 3.
inline constexpr int mainStep1 = 1;
inline constexpr int mainStep2 = 2;
inline constexpr int mainStep3 = 3;
inline constexpr int mainStep4 = 4;
inline constexpr int mainStep5 = 5;
inline constexpr int mainStep6 = 6;
inline constexpr int mainStep7 = 7;
inline constexpr int mainStep8 = 8;
inline constexpr int mainConfNone = 9;
inline constexpr int mainConfNoneHint = 10;
// The English text ends in a blank, "Opened Configuration of the Converter : ", so that what is
// joined to it stands apart. A translation has to keep that blank.
inline constexpr int mainConfOpened = 11;
inline constexpr int mainHintInfo = 12;
inline constexpr int mainHintOptions = 13;
inline constexpr int mainHintClose = 14;
inline constexpr int mainNew = 15;
inline constexpr int mainOpen = 16;
inline constexpr int mainUpdateDevice = 17;
inline constexpr int mainErrProjectNotValid = 18;
inline constexpr int mainNewVersion = 19;
inline constexpr int mainSetCommunication = 20;
inline constexpr int mainSetReceivePDO = 21;
inline constexpr int mainSetTransmitPDO = 22;
// Entries 23 and 24 hold a single blank in English. They keep their places so that newConfTitle
// stays at 25 and the numbers after it do not shift. The blank also keeps them from counting as
// empty in the test of the built-in table.
inline constexpr int unused23 = 23;
inline constexpr int unused24 = 24;
inline constexpr int newConfTitle = 25;
inline constexpr int newConfDesc = 26;
inline constexpr int newConfNamePrompt = 27;
inline constexpr int newConfOK = 28;
inline constexpr int newConfCancel = 29;
inline constexpr int newConfErrCreateFailed = 30;
inline constexpr int newConfErrExists = 31;
inline constexpr int newConfErrEmpty = 32;
inline constexpr int openConfTitle = 33;
inline constexpr int openConfDesc = 34;
inline constexpr int openConfListHeading = 35;
inline constexpr int openConfOK = 36;
inline constexpr int openConfCancel = 37;
inline constexpr int optionsTitle = 38;
inline constexpr int optionsDesc = 39;
inline constexpr int optionsTabLanguage = 40;
inline constexpr int optionsTabConnection = 41;
inline constexpr int optionsSelectedLanguage = 42;
inline constexpr int OptionsPage = 43;
// The English text is " / " with a blank at both ends, made to stand between two numbers.
inline constexpr int optionsPageOf = 44;
inline constexpr int optionsPrevious = 45;
inline constexpr int optionsNext = 46;
inline constexpr int optionsEnableInternet = 47;
inline constexpr int optionsCheckAtStart = 48;
inline constexpr int optionsCheckUpdate = 49;
inline constexpr int optionsOK = 50;
inline constexpr int optionsCancel = 51;
inline constexpr int optionsNewVersion = 52;
inline constexpr int optionsNoUpdate = 53;
// This entry and the next carry a blank at an end, where other words are joined to them; the
// closing part at 56 carries none.
inline constexpr int optionsAskChangeFrom = 54;
inline constexpr int optionsAskChangeTo = 55;
inline constexpr int optionsAskChangeEnd = 56;
inline constexpr int tcpTitle = 57;
inline constexpr int tcpIpPrompt = 58;
inline constexpr int tcpCheckConnection = 59;
inline constexpr int tcpPing = 60;
inline constexpr int tcpCancel = 61;
inline constexpr int tcpNext = 62;
inline constexpr int tcpOptions = 63;
inline constexpr int tcpFirmware = 64;
inline constexpr int tcpReadFirmware = 65;
inline constexpr int tcpConfiguration = 66;
inline constexpr int tcpReadConfiguration = 67;
inline constexpr int tcpUpdate = 68;
inline constexpr int tcpDeviceFound = 69;
inline constexpr int tcpDeviceNotFound = 70;
inline constexpr int tcpErrCheckIp = 71;
inline constexpr int tcpErrNotInNetwork = 72;
inline constexpr int serTitle = 73;
inline constexpr int serDesc = 74;
inline constexpr int serStepsHeading = 75;
inline constexpr int serStepTurnOff = 76;
inline constexpr int serStepBootMode = 77;
inline constexpr int serStepSelectPort = 78;
inline constexpr int serStepTurnOn = 79;
inline constexpr int serRefreshPorts = 80;
// The entries from serOptions to serReadConfiguration lie 18 above their tcp namesakes: 63 becomes
// 81 and 67 becomes 85. The distance does not hold for the others, since tcpUpdate is 68 and
// serUpdate 88, so one window's index cannot be derived from the other's.
inline constexpr int serOptions = 81;
inline constexpr int serFirmware = 82;
inline constexpr int serReadFirmware = 83;
inline constexpr int serConfiguration = 84;
inline constexpr int serReadConfiguration = 85;
inline constexpr int serCancel = 86;
inline constexpr int serNext = 87;
inline constexpr int serUpdate = 88;
inline constexpr int serErrSelectPort = 89;
inline constexpr int parGenTitle = 90;
inline constexpr int parGenDesc = 91;
inline constexpr int parGenOK = 92;
inline constexpr int parGenCancel = 93;
inline constexpr int parGenSelectDevice = 94;
inline constexpr int parGenDeviceJumper = 95;
inline constexpr int parGenDeviceDipSwitch = 96;
inline constexpr int parGenCANopen = 97;
inline constexpr int parGenDeviceID = 98;
inline constexpr int parGenBaudrate = 99;
inline constexpr int parGenSetOperational = 100;
inline constexpr int parGenNetworkStartDelay = 101;
inline constexpr int parGenSDOTimeOut = 102;
inline constexpr int parGenEthernet = 103;
inline constexpr int parGenIPAddress = 104;
inline constexpr int parGenSubnetMask = 105;
inline constexpr int parGenGateway = 106;
inline constexpr int parGenPort = 107;
inline constexpr int parGenProtocol = 108;
inline constexpr int parGenCollapse = 109;
inline constexpr int parGenExpand = 110;
inline constexpr int parGenErrDeviceID = 111;
inline constexpr int parGenErrDelay = 112;
// The English text states the limits 0 and 100000. They are plain words in the table, so a changed
// limit needs the text changed in each language too.
inline constexpr int parGenErrSDOTimeOut = 113;
// Three runs of four messages begin here, one message for each numbered part: 114 to 117, 118 to
// 121 and 122 to 125.
inline constexpr int parGenErrIP1 = 114;
inline constexpr int parGenErrIP2 = 115;
inline constexpr int parGenErrIP3 = 116;
inline constexpr int parGenErrIP4 = 117;
inline constexpr int parGenErrSM1 = 118;
inline constexpr int parGenErrSM2 = 119;
inline constexpr int parGenErrSM3 = 120;
inline constexpr int parGenErrSM4 = 121;
inline constexpr int parGenErrGAT1 = 122;
inline constexpr int parGenErrGAT2 = 123;
inline constexpr int parGenErrGAT3 = 124;
inline constexpr int parGenErrGAT4 = 125;
inline constexpr int parGenErrPort = 126;
inline constexpr int parGenAskExitUnsaved = 127;
inline constexpr int rPdoTitle = 128;
inline constexpr int rPdoDesc = 129;
inline constexpr int rPdoOK = 130;
inline constexpr int rPdoCancel = 131;
inline constexpr int rPdoDeleteRow = 132;
inline constexpr int rPdoInsertRow = 133;
inline constexpr int rPdoColN = 134;
inline constexpr int rPdoColCobID = 135;
// The receive entries 128 to 136 and the transmit entries 144 to 152 run in step, 16 apart. The
// transmit table then has three columns where the receive table has one, so from the mnemonic on
// the distance is 18: 138 becomes 156 and 143 becomes 161.
inline constexpr int rPdoColDimension = 136;
inline constexpr int rPdoColTimeOut = 137;
inline constexpr int rPdoColMnemonic = 138;
inline constexpr int rPdoErrRow = 139;
// The English text names the range 0x181 to 0x57F.
inline constexpr int rPdoErrCobID = 140;
inline constexpr int rPdoErrDimension = 141;
inline constexpr int rPdoErrTimeOut = 142;
inline constexpr int rPdoAskDeleteRow = 143;
inline constexpr int tPdoTitle = 144;
inline constexpr int tPdoDesc = 145;
inline constexpr int tPdoOK = 146;
inline constexpr int tPdoCancel = 147;
inline constexpr int tPdoDeleteRow = 148;
inline constexpr int tPdoInsertRow = 149;
inline constexpr int tPdoColN = 150;
inline constexpr int tPdoColCobID = 151;
inline constexpr int tPdoColDimension = 152;
inline constexpr int tPdoColOnChange = 153;
inline constexpr int tPdoColOnTimer = 154;
inline constexpr int tPdoColTimer = 155;
inline constexpr int tPdoColMnemonic = 156;
inline constexpr int tPdoErrRow = 157;
inline constexpr int tPdoErrCobID = 158;
inline constexpr int tPdoErrDimension = 159;
// The English text names the range 0 to 100000000 and the unit ms.
inline constexpr int tPdoErrTimer = 160;
inline constexpr int tPdoAskDeleteRow = 161;

// Number of entries; numbers from a language file must be below it.
inline constexpr int Lang_Count = 162;

} // namespace L

// The program's own texts: what its windows show beyond the product's 162 entries, which must stay
// as they are. Language files set them by number with "TXT<n>" lines, so a number keeps its
// meaning for good: add a text at the end, never renumber or reuse one.
namespace T {

// The enum is unscoped over int, so a value can index a list directly. StringTables::own takes
// this type and not int, so passing an L constant there does not compile, although both number
// from 0.
enum OwnText : int {
    pdoImportAction = 0,
    pdoImportSheets = 1,
    pdoImportAllFiles = 2,
    pdoImportNodeId = 3,
    pdoImportEmptyCobIdAbove = 4,
    pdoImportNothing = 5,
    pdoImportNoPdo = 6,
    // The English text holds the placeholder %1 for the row number. Translations must keep the
    // same placeholders.
    pdoSameCobId = 7,
    // Takes two arguments, %1 for the program and %2 for what went wrong. A translation may place
    // them in another order, since they are filled by number.
    updateProgramNotStarted = 8,
    mainSettingsNotSaved = 9,
    mainCloseAnyway = 10,
    mainUpdateErrors = 11,
    mainUpdateWarnings = 12,
    mainUpdateAnyway = 13,
    checkDelay = 14,
    checkSdoTimeOutJumper = 15,
    checkBaudRate = 16,
    checkProtocol = 17,
    checkStart = 18,
    checkNetStart = 19,
    newConfFromImage = 20,
    newConfFromImageTitle = 21,
    newConfImageFiles = 22,
    newConfFromImageFailed = 23,
    newConfFromImageMade = 24,
    newConfNothingAssumed = 25,
    editorSaveChanges = 26,
    openConfRename = 27,
    openConfDuplicate = 28,
    openConfDelete = 29,
    openConfNewName = 30,
    openConfToTrash = 31,
    openConfNoTrash = 32,
    openConfDeleteSure = 33,
    updateFirmwareFile = 34,
    updateNoFirmware = 35,
    pdoSentAndReceived = 36,
    openConfCompare = 37,
    openConfCompareFiles = 38,
    openConfCompared = 39,
    // ownTextCount is computed from this name, 40 + 1 = 41. A text added below must take its place
    // there, or its number would not be below the count.
    openConfNotCompared = 40,
};

// Number of own texts; numbers from a language file must be below it.
inline constexpr int ownTextCount = openConfNotCompared + 1;

} // namespace T
