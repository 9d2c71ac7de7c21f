/*
 * Turns the errno of a failed read into a short translated phrase for the user: related codes
 * share one phrase, and every code not listed falls to the general reading-error phrase.
 */
#include "keywords/ui/FileProblem.h"

#include <QCoreApplication>

#include <cerrno>

QString readProblemText(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileProblem", "没有读取这个文件的权限");
    case EISDIR:
    case EINVAL:
        return QCoreApplication::translate("FileProblem", "它不是一个普通文件");
    case EFBIG:
        return QCoreApplication::translate("FileProblem", "文件太大");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QCoreApplication::translate("FileProblem", "系统资源不足");
    default:
        return QCoreApplication::translate("FileProblem", "读取时出错");
    }
}
