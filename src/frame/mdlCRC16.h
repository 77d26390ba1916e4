#pragma once
#include <QString>

// The check value that ends every line of a learning-record file.
namespace mdlCRC16 {
// 16-bit check over the bytes hex stands for (reflected, polynomial A5A5, start FFFF, no final
// XOR): four upper-case digits, high byte first. An odd last digit is dropped; "" for an empty hex.
QString Crc16Hex(const QString &hex);
}
