#include "lang/default_lang.h"

#include "lang/lang_ids.h"

#include <iterator>

namespace {

// The built-in English texts, in index order. Blanks are part of the texts.
constexpr const char *Default_Texts[] = {
    "Begin",                                                             // Main_Begin
    "Step 1",                                                            // Main_Step_1
    "Step 2",                                                            // Main_Step_2
    "Step 3",                                                            // Main_Step_3
    "Step 4",                                                            // Main_Step_4
    "Step 5",                                                            // Main_Step_5
    "Step 6",                                                            // Main_Step_6
    "Step 7",                                                            // Main_Step_7
    "Step 8",                                                            // Main_Step_8
    "None Configuration Opened ",                                        // Main_Conf_None
    "Use Step1 to open or create new configuration",                     // Main_Conf_None_Hint
    "Opened Configuration of the Converter : ",                          // Main_Conf_Opened
    "Information",                                                       // Main_Hint_Info
    "Options",                                                           // Main_Hint_Options
    "Close Configurator",                                                // Main_Hint_Close
    "New Configuration",                                                 // Main_New
    "Open Configuration",                                                // Main_Open
    "Update Device",                                                     // Main_Update_Device
    "Error! Project not Valid",                                          // Main_Err_Project_Not_Valid
    "New Version Available. Click Here for more Details",                // Main_New_Version
    "Set Communication",                                                 // Main_Set_Communication
    "Set Receive PDO",                                                   // Main_Set_Receive_PDO
    "Set Transmit PDO",                                                  // Main_Set_Transmit_PDO
    " ",                                                                 // Unused_23
    " ",                                                                 // Unused_24
    "Create New Configuration",                                          // NewConf_Title
    "Create New Configuration",                                          // NewConf_Desc
    "Name of the new Configuration",                                     // NewConf_Name_Prompt
    "OK",                                                                // NewConf_OK
    "Cancel",                                                            // NewConf_Cancel
    "Error! Name project is not valid",                                  // NewConf_Err_Create_Failed
    "Error! Name project is not valid because directory already exists", // NewConf_Err_Exists
    "Error! Name Project is not valid",                                  // NewConf_Err_Empty
    "Open Configuration",                                                // OpenConf_Title
    "Open an Existing Configuration",                                    // OpenConf_Desc
    "List of Avaliable Configurations",                                  // OpenConf_List_Heading
    "OK",                                                                // OpenConf_OK
    "Cancel",                                                            // OpenConf_Cancel
    "Software Options",                                                  // Options_Title
    "Software Options",                                                  // Options_Desc
    "Language",                                                          // Options_Tab_Language
    "Connection Options",                                                // Options_Tab_Connection
    "Selected Language : ",                                              // Options_Selected_Language
    "Page ",                                                             // Options_Page
    " / ",                                                               // Options_Page_Of
    "Previous",                                                          // Options_Previous
    "Next",                                                              // Options_Next
    "Enable Internet Connection",                                        // Options_Enable_Internet
    "Check Software Update at Start of Program",                         // Options_Check_At_Start
    "Check Available Update",                                            // Options_Check_Update
    "OK",                                                                // Options_OK
    "Cancel",                                                            // Options_Cancel
    "New Version Available. Click Here for more Details",                // Options_New_Version
    "No Update Available",                                               // Options_No_Update
    "Do you want to change the Language from ",                          // Options_Ask_Change_From
    " to ",                                                              // Options_Ask_Change_To
    "?",                                                                 // Options_Ask_Change_End
    "Update Firmware from Etherner (UDP)",                               // Tcp_Title
    "Insert the IP Address of ",                                         // Tcp_Ip_Prompt
    "Check the Connection the device",                                   // Tcp_Check_Connection
    "Ping",                                                              // Tcp_Ping
    "Cancel",                                                            // Tcp_Cancel
    "Next",                                                              // Tcp_Next
    "Update Device Options",                                             // Tcp_Options
    "Firmware",                                                          // Tcp_Firmware
    "Read Firmware when finish",                                         // Tcp_Read_Firmware
    "Configuration",                                                     // Tcp_Configuration
    "Read Configuration when finish",                                    // Tcp_Read_Configuration
    "Execute update firmware",                                           // Tcp_Update
    "Device Found!",                                                     // Tcp_Device_Found
    "Device Not Found!",                                                 // Tcp_Device_Not_Found
    "Error!!! Check the Ip Address",                                     // Tcp_Err_Check_Ip
    "Device not found in network",                                       // Tcp_Err_Not_In_Network
    "Update Device by Serial",                                           // Ser_Title
    "Update Device Using the Serial Port",                               // Ser_Desc
    "Follow these steps to update from RS232:",                          // Ser_Steps_Heading
    "1 - Turn OFF the Device",                                           // Ser_Step_Turn_Off
    "2 - Use the Dip-Switch to set the Boot Mode",                       // Ser_Step_Boot_Mode
    "3 - Select the COM Port for the Update",                            // Ser_Step_Select_Port
    "4 - Turn ON the Device",                                            // Ser_Step_Turn_On
    "Update COM Ports List",                                             // Ser_Refresh_Ports
    "Update Device Options",                                             // Ser_Options
    "Firmware",                                                          // Ser_Firmware
    "Read Firmware After Write",                                         // Ser_Read_Firmware
    "Configuration",                                                     // Ser_Configuration
    "Read Configuration After Write",                                    // Ser_Read_Configuration
    "Cancel",                                                            // Ser_Cancel
    "Next",                                                              // Ser_Next
    "Execute Update Firmware",                                           // Ser_Update
    "Error! Select the COM port to use for the Update",                  // Ser_Err_Select_Port
    "Set Communication",                                                 // ParGen_Title
    "Set Communication Setting",                                         // ParGen_Desc
    "OK",                                                                // ParGen_OK
    "Cancel",                                                            // ParGen_Cancel
    " Select Device ",                                                   // ParGen_Select_Device
    "Device till April 2014 (with Jumper)",                              // ParGen_Device_Jumper
    "Device from May 2014 (with Dip-Switch)",                            // ParGen_Device_Dip_Switch
    " CANopen ",                                                         // ParGen_CANopen
    "Device ID",                                                         // ParGen_Device_ID
    "Baudrate",                                                          // ParGen_Baudrate
    "Set Operational State at Start-Up",                                 // ParGen_Set_Operational
    "Network Start at Start-up. Delay (s)",                              // ParGen_Network_Start_Delay
    "SDO Client TimeOut (1/10 ms)",                                      // ParGen_SDO_TimeOut
    " Ethernet ",                                                        // ParGen_Ethernet
    "IP ADDRESS",                                                        // ParGen_IP_Address
    "SUBNET Mask",                                                       // ParGen_Subnet_Mask
    "GATEWAY",                                                           // ParGen_Gateway
    "Port",                                                              // ParGen_Port
    "Protocol",                                                          // ParGen_Protocol
    "Collapse",                                                          // ParGen_Collapse
    "Expand",                                                            // ParGen_Expand
    "Error CANopen!! Device ID must be between 1 and 127",               // ParGen_Err_Device_ID
    "Error CANopen!! Delay must be between 0 and 255 seconds",           // ParGen_Err_Delay
    "Error CANopen!! TimeOut SDO must be between 0 and 100000",          // ParGen_Err_SDO_TimeOut
    "Error Ethernet!! IP Address 1 must be between 0 and 255",           // ParGen_Err_IP_1
    "Error Ethernet!! IP Address 2 must be between 0 and 255",           // ParGen_Err_IP_2
    "Error Ethernet!! IP Address 3 must be between 0 and 255",           // ParGen_Err_IP_3
    "Error Ethernet!! IP Address 4 must be between 0 and 255",           // ParGen_Err_IP_4
    "Error Ethernet!! SUBNET Mask 1 must be between 0 and 255",          // ParGen_Err_SM_1
    "Error Ethernet!! SUBNET Mask 2 must be between 0 and 255",          // ParGen_Err_SM_2
    "Error Ethernet!! SUBNET Mask 3 must be between 0 and 255",          // ParGen_Err_SM_3
    "Error Ethernet!! SUBNET Mask 4 must be between 0 and 255",          // ParGen_Err_SM_4
    "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255",           // ParGen_Err_GAT_1
    "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255",           // ParGen_Err_GAT_2
    "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255",           // ParGen_Err_GAT_3
    "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255",           // ParGen_Err_GAT_4
    "Error Ethernet!! PORT must be between 0 and 65535",                 // ParGen_Err_Port
    "Do you want to exit without saving changes?",                       // ParGen_Ask_Exit_Unsaved
    "Receive PDO Access",                                                // RPdo_Title
    "Receive PDO Access Definition",                                     // RPdo_Desc
    "OK",                                                                // RPdo_OK
    "Cancel",                                                            // RPdo_Cancel
    "Delete Row",                                                        // RPdo_Delete_Row
    "Insert Row",                                                        // RPdo_Insert_Row
    "N",                                                                 // RPdo_Col_N
    "Cob-ID",                                                            // RPdo_Col_Cob_ID
    "Dimension",                                                         // RPdo_Col_Dimension
    "TimeOut (ms)",                                                      // RPdo_Col_TimeOut
    "Mnemonic",                                                          // RPdo_Col_Mnemonic
    "Error row ",                                                        // RPdo_Err_Row
    "!! Cob-ID must be between 0x181 and 0x57F",                         // RPdo_Err_Cob_ID
    "!! Dimension must be between 1 and 8",                              // RPdo_Err_Dimension
    "!! TimeOut must be between 0 and 100000000 ms",                     // RPdo_Err_TimeOut
    "Are you sure to delete the Row number ",                            // RPdo_Ask_Delete_Row
    "Transmit PDO Access",                                               // TPdo_Title
    "Transmit PDO Access Definition",                                    // TPdo_Desc
    "OK",                                                                // TPdo_OK
    "Cancel",                                                            // TPdo_Cancel
    "Delete Row",                                                        // TPdo_Delete_Row
    "Insert Row",                                                        // TPdo_Insert_Row
    "N",                                                                 // TPdo_Col_N
    "Cob-ID",                                                            // TPdo_Col_Cob_ID
    "Dimension",                                                         // TPdo_Col_Dimension
    "On Change",                                                         // TPdo_Col_On_Change
    "On Timer",                                                          // TPdo_Col_On_Timer
    "Timer (ms)",                                                        // TPdo_Col_Timer
    "Mnemonic",                                                          // TPdo_Col_Mnemonic
    "Error row ",                                                        // TPdo_Err_Row
    "!! Cob-ID must be between 0x181 and 0x57F",                         // TPdo_Err_Cob_ID
    "!! Dimension must be between 1 and 8",                              // TPdo_Err_Dimension
    "!! Timer must be between 0 and 100000000 ms",                       // TPdo_Err_Timer
    "Are you sure to delete the Row number ",                            // TPdo_Ask_Delete_Row
};
static_assert(std::size(Default_Texts) == L::Lang_Count, "the table holds exactly Lang_Count texts");

} // namespace

QStringList defaultLangTexts() {
    QStringList texts;
    texts.reserve(L::Lang_Count);
    for (const char *text : Default_Texts)
        texts.append(QString::fromLatin1(text));
    return texts;
}

void Fill_Default_Lang(QStringList &SL_Lang, int &Lang_Count) {
    SL_Lang = defaultLangTexts();
    Lang_Count = int(SL_Lang.size());
}
