<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>引擎构架：Halv Engine<byte value="xd"/>
引擎语言：CHS<byte value="xd"/>
主界面UI：ACTSKIN 4.0</source>
        <translation>Engine: Halv Engine<byte value="xd"/>
Engine language: CHS<byte value="xd"/>
Interface: ACTSKIN 4.0</translation>
    </message>
    <message>
        <source>关于Orvalin</source>
        <translation>About Orvalin</translation>
    </message>
    <message>
        <source>官方网站 </source>
        <translation>Website </translation>
    </message>
</context>
<context>
    <name>AccessMessages</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source><byte value="xd"/>
描述：</source>
        <translation><byte value="xd"/>
Description: </translation>
    </message>
    <message>
        <source><byte value="xd"/>
错误代码：</source>
        <translation><byte value="xd"/>
Error code: </translation>
    </message>
    <message>
        <source>未检测到可读入的USB设备，请确认后重试。</source>
        <translation>No readable USB stick was found. Please check it and try again.</translation>
    </message>
    <message>
        <source>非先前确定的USB移动存储设备</source>
        <translation>This is not the USB stick that was chosen when the password was set.</translation>
    </message>
    <message>
        <source>密码输入错误！</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>输入错误次数达到3次，现将退出程序！</source>
        <translation>The password was wrong 3 times. The program will now close!</translation>
    </message>
    <message>
        <source>密码不能空！</source>
        <translation>The password cannot be empty!</translation>
    </message>
</context>
<context>
    <name>AnnouncementWindow</name>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Orvalin公告</source>
        <translation>Orvalin news</translation>
    </message>
</context>
<context>
    <name>ComponentRepair</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>以下组件未能修复：%1。</source>
        <translation>These components could not be repaired: %1. </translation>
    </message>
    <message>
        <source>以下映像劫持项未能清除：%1。</source>
        <translation>These start redirections could not be removed: %1. </translation>
    </message>
    <message>
        <source>请检查网络连接后再次运行系统修复。</source>
        <translation>Please check the network connection, then run the system repair again.</translation>
    </message>
    <message>
        <source>请确认有权修改注册表后再次运行系统修复。</source>
        <translation>Please make sure you may change the registry, then run the system repair again.</translation>
    </message>
    <message>
        <source>请检查网络连接和注册表权限后再次运行系统修复。</source>
        <translation>Please check the network connection and your registry permissions, then run the system repair again.</translation>
    </message>
    <message>
        <source>   检测“Halv”引擎”</source>
        <translation>   checking the Halv engine</translation>
    </message>
    <message>
        <source>“Halv”过滤引擎</source>
        <translation>the Halv filter engine</translation>
    </message>
    <message>
        <source>   检测“Pellam”狙击组件</source>
        <translation>   checking the Pellam blocker</translation>
    </message>
    <message>
        <source>“Pellam”狙击组件</source>
        <translation>the Pellam blocker</translation>
    </message>
    <message>
        <source>   检测自启动组件</source>
        <translation>   checking the start-up component</translation>
    </message>
    <message>
        <source>自启动组件</source>
        <translation>the start-up component</translation>
    </message>
    <message>
        <source>   检测映像劫持</source>
        <translation>   checking for start redirections</translation>
    </message>
    <message>
        <source>操作完成！</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>修复操作完成！</source>
        <translation>Repair complete!</translation>
    </message>
    <message>
        <source>修复操作已成功结束！您现在可以正常使用Orvalin了！</source>
        <translation>The repair finished successfully! Orvalin is ready to use again!</translation>
    </message>
    <message>
        <source>操作结束</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>修复未能全部完成！</source>
        <translation>The repair is not complete!</translation>
    </message>
    <message>
        <source>以下文件的签名无法验证，未被替换：%1。</source>
        <translation>The signature of these files could not be verified, so they were not replaced: %1. </translation>
    </message>
</context>
<context>
    <name>DownloadNotification</name>
    <message>
        <source>下载完成！</source>
        <translation>Updated!</translation>
    </message>
    <message>
        <source>不良信息词库已成功完成更新！现在您可以在“Halv”引擎的保护下尽情畅游于互联网了！</source>
        <translation>The list of harmful content has been updated! Enjoy the internet under the protection of the Halv engine!</translation>
    </message>
</context>
<context>
    <name>FileProblem</name>
    <message>
        <source>没有读取这个文件的权限</source>
        <translation>no permission to read this file</translation>
    </message>
    <message>
        <source>它不是一个普通文件</source>
        <translation>it is not an ordinary file</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>系统资源不足</source>
        <translation>the system is out of resources</translation>
    </message>
    <message>
        <source>读取时出错</source>
        <translation>an error occurred while reading</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>Orvalin尚未设置：程序目录 %1 中没有密钥文件（缺少：%2）。</source>
        <translation>Orvalin is not set up yet: the program folder %1 has no key files (missing: %2).</translation>
    </message>
    <message>
        <source>密码与家长保管的U盘（密钥盘）绑定，登录、修改密码和关闭监控时都需要插入这个U盘。请插入U盘，然后运行下面的命令创建密钥文件（命令会要求输入新密码）：</source>
        <translation>The password is bound to a USB stick kept by the parent (the key stick): logging in, changing the password and switching the protection off all need this stick plugged in. Plug in the stick, then run this command to create the key files (it asks for a new password):</translation>
    </message>
    <message>
        <source>密钥盘：挂载在 %1 的可移动磁盘（%2:）。</source>
        <translation>Key stick: the removable drive mounted at %1 (%2:).</translation>
    </message>
    <message>
        <source>密钥盘：现在没有挂载可移动磁盘。插入U盘后，桌面会把它挂载在 /media/&lt;用户名&gt;/&lt;卷标&gt; 或 /run/media/&lt;用户名&gt;/&lt;卷标&gt;，请在命令中写上这个目录。</source>
        <translation>Key stick: no removable drive is mounted now. Once the stick is plugged in, the desktop mounts it at /media/&lt;user&gt;/&lt;label&gt; or /run/media/&lt;user&gt;/&lt;label&gt;; write that folder in the command.</translation>
    </message>
    <message>
        <source>然后重新启动Orvalin。运行 orvalin-keytool --help 可以看到更多说明。</source>
        <translation>Then start Orvalin again. orvalin-keytool --help explains more.</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>删除所有记录</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>删除选定记录</source>
        <translation>Delete selected</translation>
    </message>
    <message>
        <source>返回主界面</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>查看拦截历史记录</source>
        <translation>Blocked pages history</translation>
    </message>
    <message>
        <source>拦截记录</source>
        <translation>Blocked pages</translation>
    </message>
    <message>
        <source>无法读取拦截记录文件 %1：%2。</source>
        <translation>The history file %1 cannot be read: %2.</translation>
    </message>
    <message>
        <source>记录无法读取</source>
        <translation>History unreadable</translation>
    </message>
    <message>
        <source>记录没有删除，记录文件保持不变。</source>
        <translation>Nothing was deleted; the history file is unchanged.</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deleting failed</translation>
    </message>
</context>
<context>
    <name>KeywordReport</name>
    <message>
        <source>邮件设置不完整</source>
        <translation>the mail settings are incomplete</translation>
    </message>
    <message>
        <source>无法连接邮件服务器</source>
        <translation>the mail server cannot be reached</translation>
    </message>
    <message>
        <source>邮件服务器拒绝登录</source>
        <translation>the mail server refused the login</translation>
    </message>
    <message>
        <source>无法与邮件服务器建立安全连接</source>
        <translation>no secure connection to the mail server could be made</translation>
    </message>
    <message>
        <source>邮件服务器没有接收邮件</source>
        <translation>the mail server did not accept the mail</translation>
    </message>
    <message>
        <source>本机无法发送邮件</source>
        <translation>this computer cannot send mail</translation>
    </message>
</context>
<context>
    <name>KeywordWindow</name>
    <message>
        <source>您可以在这里定义您的用户词库，改变将在您保存后自动生效。</source>
        <translation>Here you set your own keyword list. Changes take effect once you save.</translation>
    </message>
    <message>
        <source>在这里输入您要添加的关键词</source>
        <translation>Type a keyword to add</translation>
    </message>
    <message>
        <source>添 加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>以下是您设定的所有的关键词</source>
        <translation>All the keywords you have set</translation>
    </message>
    <message>
        <source>同意将新添加的关键词和其他用户共享</source>
        <translation>Share new keywords with other users</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>提示：如果是过滤某个网址，您只需填写网址中间的部分。例如过滤 www.example.com，只需填写 example。</source>
        <translation>Tip: to block a website, type only the middle part of its address. For www.example.com, type example.</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>用户敏感词管理</source>
        <translation>Keyword list</translation>
    </message>
    <message>
        <source>无法读取词库文件 %1：%2。</source>
        <translation>The keyword file %1 cannot be read: %2.</translation>
    </message>
    <message>
        <source>为免覆盖其中的关键词，这个窗口不能保存；添加和删除只在窗口中有效。</source>
        <translation>So that its keywords are not overwritten, this window cannot save; additions and deletions stay in this window only.</translation>
    </message>
    <message>
        <source>词库无法读取</source>
        <translation>Keyword list unreadable</translation>
    </message>
    <message>
        <source>关键词只能是一行</source>
        <translation>A keyword is a single line</translation>
    </message>
    <message>
        <source>您输入的内容含有换行，换行已从输入框中删去。请检查后再添加。</source>
        <translation>Your text contained line breaks; they were removed from the box. Please check it, then add it.</translation>
    </message>
    <message>
        <source>关键词“%1”已保留在列表中，但未能上报：%2。</source>
        <translation>The keyword &quot;%1&quot; stays in the list, but it could not be reported: %2.</translation>
    </message>
    <message>
        <source>关键词上报失败</source>
        <translation>Keyword not reported</translation>
    </message>
    <message>
        <source>关键词“%1”已保留在列表中，但没有上报：邮件服务器不支持加密连接，为保护密码没有登录。</source>
        <translation>The keyword &quot;%1&quot; stays in the list, but it was not reported: the mail server offers no encrypted connection, so the program did not log in, to protect the password.</translation>
    </message>
    <message>
        <source>关键词“%1”已交给邮件服务器，但服务器在限定时间内没有确认，上报可能已经送达。请不要马上重复上报。</source>
        <translation>The keyword &quot;%1&quot; was handed to the mail server, but the server did not confirm it in time; the report may have arrived. Please do not report it again right away.</translation>
    </message>
    <message>
        <source>关键词上报结果不明</source>
        <translation>Keyword report uncertain</translation>
    </message>
    <message>
        <source>词库文件 %1 打开时无法读取（%2），为免覆盖其中的关键词，没有保存。</source>
        <translation>The keyword file %1 could not be read when the window opened (%2); so that its keywords are not overwritten, nothing was saved.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>关键词“%1”含有无法保存的字符。</source>
        <translation>The keyword &quot;%1&quot; contains characters that cannot be saved.</translation>
    </message>
    <message>
        <source>无法写入词库文件。</source>
        <translation>The keyword file cannot be written.</translation>
    </message>
    <message>
        <source>关键词没有保存，原来的词库文件保持不变。</source>
        <translation>The keywords were not saved; the keyword file is unchanged.</translation>
    </message>
    <message>
        <source>输入内容不能为空</source>
        <translation>The keyword cannot be empty</translation>
    </message>
    <message>
        <source>您刚刚输入的内容为空内容，空内容的输入可能导致程序出错。请认真填写关键词。</source>
        <translation>What you entered is empty, and an empty keyword can make the program go wrong. Please type a keyword.</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>请输入您的密码：（请注意需要将配置密码时插入的U盘保持联通状态）</source>
        <translation>Enter your password (keep the USB stick used when setting the password plugged in):</translation>
    </message>
    <message>
        <source>登 录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>登录Orvalin</source>
        <translation>Log in to Orvalin</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>密码设置</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>系统修复</source>
        <translation>System repair</translation>
    </message>
    <message>
        <source>查看拦截记录</source>
        <translation>Blocked pages</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>公告</source>
        <translation>News</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>建议&amp;&amp;投诉</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>广告</source>
        <translation>Advertisement</translation>
    </message>
    <message>
        <source>不良信息防护</source>
        <translation>Content protection</translation>
    </message>
    <message>
        <source>词库管理</source>
        <translation>Keyword list</translation>
    </message>
    <message>
        <source>Ardel升级</source>
        <translation>Ardel update</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>卸载操作完成，部分操作将在您重启后完成！</source>
        <translation>Uninstalling is done; some steps finish when you restart the computer!</translation>
    </message>
    <message>
        <source>无法启动卸载程序，没有进行任何卸载操作。</source>
        <translation>The uninstaller could not be started; nothing was uninstalled.</translation>
    </message>
</context>
<context>
    <name>NoticePopup</name>
    <message>
        <source>Orvalin错误提示</source>
        <translation>Orvalin notice</translation>
    </message>
    <message>
        <source>窗口将在3秒后自动关闭。</source>
        <translation>This window closes in 3 seconds.</translation>
    </message>
</context>
<context>
    <name>PageView</name>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;公告页面暂时无法打开。&lt;/p&gt;&lt;p&gt;请检查网络连接，稍后再打开本窗口。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;The news page cannot be opened right now.&lt;/p&gt;&lt;p&gt;Please check the network connection and open this window again later.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>PasswordWindow</name>
    <message>
        <source>错误<byte value="xd"/>
描述：</source>
        <translation>Error<byte value="xd"/>
Description: </translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>输入新密码：</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>重新输入新密码：</source>
        <translation>Repeat it:</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>重新输入新密码</source>
        <translation>Repeat the new password</translation>
    </message>
    <message>
        <source>Orvalin密码设置</source>
        <translation>Orvalin password</translation>
    </message>
    <message>
        <source>新密码不能为空，请输入新密码。</source>
        <translation>The new password cannot be empty. Please enter a new password.</translation>
    </message>
    <message>
        <source>密码修改成功，现在新密码已经生效！</source>
        <translation>The password was changed; the new password is in effect now!</translation>
    </message>
    <message>
        <source>操作成功！</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>无法写入U盘上的密钥文件，密码未修改。请确认U盘可写后重试。</source>
        <translation>The key file on the USB stick cannot be written; the password was not changed. Make sure the stick is writable, then try again.</translation>
    </message>
    <message>
        <source>无法写入程序目录中的密码文件，密码未修改，原密码仍然有效。</source>
        <translation>The password file in the program folder cannot be written; the password was not changed and the old one still works.</translation>
    </message>
    <message>
        <source>写入密码文件失败，原密码已无法使用。请立即重新设置密码。</source>
        <translation>Writing the password files failed and the old password no longer works. Please set a password again now.</translation>
    </message>
</context>
<context>
    <name>ProtectionWindow</name>
    <message>
        <source>当前您可以：</source>
        <translation>You can now:</translation>
    </message>
    <message>
        <source>运行监控</source>
        <translation>Run protection</translation>
    </message>
    <message>
        <source>提示：当您选择开启监控时，Orvalin会自动跟随系统启动，如果安全软件有报警操作，请您选择放行。</source>
        <translation>Tip: with protection on, Orvalin starts with the computer. If security software raises an alarm, please allow it.</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>不良信息防护</source>
        <translation>Content protection</translation>
    </message>
    <message>
        <source>监控状态</source>
        <translation>Protection status</translation>
    </message>
    <message>
        <source>未检测到可读入的USB设备，无法结束控制。请确认后重试！</source>
        <translation>No readable USB stick was found, so protection cannot be switched off. Please check it and try again!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>关闭指令已下达</source>
        <translation>Switch-off requested</translation>
    </message>
    <message>
        <source>尊敬的用户：</source>
        <translation>Dear user,</translation>
    </message>
    <message>
        <source>关闭Orvalin监控组件的指令已经成功下达，请您重新启动您的计算机。</source>
        <translation>Orvalin protection has been told to switch off. Please restart your computer.</translation>
    </message>
    <message>
        <source>关闭指令未能下达</source>
        <translation>Switch-off not requested</translation>
    </message>
    <message>
        <source>关闭Orvalin监控组件的指令未能写入，监控仍在运行。请确认USB设备中的密钥文件完好后重试。</source>
        <translation>The switch-off request for Orvalin protection could not be written; protection is still running. Make sure the key file on the USB stick is intact, then try again.</translation>
    </message>
    <message>
        <source>关闭指令未能完全下达</source>
        <translation>Switch-off not fully requested</translation>
    </message>
    <message>
        <source>关闭Orvalin监控组件的指令未能写入%1，监控可能仍在运行。请确认该文件可以写入后重试。</source>
        <translation>The switch-off request for Orvalin protection could not be written to %1; protection may still be running. Make sure that file can be written, then try again.</translation>
    </message>
    <message>
        <source>程序目录下mavo\encrypt中的stop.mv</source>
        <translation>stop.mv in mavo\encrypt in the program folder</translation>
    </message>
    <message>
        <source>程序目录下的stop.mv</source>
        <translation>stop.mv in the program folder</translation>
    </message>
    <message>
        <source>开启指令已下达</source>
        <translation>Switch-on requested</translation>
    </message>
    <message>
        <source>开启Orvalin的指令已经成功下达，监控将在数秒内自动启动。</source>
        <translation>Orvalin has been told to switch on; protection starts within a few seconds.</translation>
    </message>
    <message>
        <source>开启指令未能执行</source>
        <translation>Switch-on failed</translation>
    </message>
    <message>
        <source>无法启动Orvalin监控程序，监控没有开启。请运行“系统修复”后重试。</source>
        <translation>The Orvalin protection program cannot be started; protection is off. Please run &quot;System repair&quot;, then try again.</translation>
    </message>
    <message>
        <source>关闭监控</source>
        <translation>Turn off</translation>
    </message>
    <message>
        <source>开启监控</source>
        <translation>Turn on</translation>
    </message>
</context>
<context>
    <name>StartupWindow</name>
    <message>
        <source>界面设计：Orvalin 设计组
程序：Orvalin 开发组</source>
        <translation>Design: the Orvalin design team
Program: the Orvalin developers</translation>
    </message>
    <message>
        <source>守护孩子的绿色上网环境</source>
        <translation>A safe internet for children</translation>
    </message>
</context>
<context>
    <name>UpdateProcedure</name>
    <message>
        <source>下载重大更新列表完成</source>
        <translation>Important updates list downloaded</translation>
    </message>
    <message>
        <source>Orvalin安装包下载完成</source>
        <translation>Orvalin installer downloaded</translation>
    </message>
    <message>
        <source>关键词列表更新信息下载成功</source>
        <translation>Keyword list update information downloaded</translation>
    </message>
    <message>
        <source>Orvalin服务器版本获取成功</source>
        <translation>Orvalin server versions received</translation>
    </message>
    <message>
        <source>Orvalin主程序下载成功</source>
        <translation>Orvalin main program downloaded</translation>
    </message>
    <message>
        <source>Orvalin词库下载成功</source>
        <translation>Orvalin keyword list downloaded</translation>
    </message>
</context>
<context>
    <name>UpdateTexts</name>
    <message>
        <source>下载进度： </source>
        <translation>Progress: </translation>
    </message>
    <message>
        <source>下载大小： </source>
        <translation>Downloaded: </translation>
    </message>
    <message>
        <source>下载速度： </source>
        <translation>Speed: </translation>
    </message>
    <message>
        <source>连接服务器...</source>
        <translation>Connecting to the server...</translation>
    </message>
    <message>
        <source>发送请求...</source>
        <translation>Sending the request...</translation>
    </message>
    <message>
        <source>获取远程文件信息...</source>
        <translation>Getting file information...</translation>
    </message>
    <message>
        <source>下载数据...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>Download stopped</translation>
    </message>
    <message>
        <source>下载完成</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>连接服务器失败</source>
        <translation>Connecting to the server failed</translation>
    </message>
    <message>
        <source>发送请求失败</source>
        <translation>Sending the request failed</translation>
    </message>
    <message>
        <source>连接服务器</source>
        <translation>Connecting to the server</translation>
    </message>
    <message>
        <source>无法保存文件</source>
        <translation>The file cannot be saved</translation>
    </message>
    <message>
        <source>文件签名无法验证</source>
        <translation>The file signature cannot be verified</translation>
    </message>
    <message>
        <source>更新被中止</source>
        <translation>Update stopped</translation>
    </message>
    <message>
        <source>连接状态： </source>
        <translation>Status: </translation>
    </message>
    <message>
        <source>无法写入程序目录</source>
        <translation>the program folder cannot be written</translation>
    </message>
    <message>
        <source>无法连接服务器</source>
        <translation>the server cannot be reached</translation>
    </message>
    <message>
        <source>服务器上没有该文件</source>
        <translation>the server does not have the file</translation>
    </message>
    <message>
        <source>服务器返回错误（%1）</source>
        <translation>the server answered with an error (%1)</translation>
    </message>
    <message>
        <source>传输中断</source>
        <translation>the transfer broke off</translation>
    </message>
    <message>
        <source>连接状态： 下载失败：%1</source>
        <translation>Status: download failed: %1</translation>
    </message>
    <message>
        <source>连接状态： 更新被中止</source>
        <translation>Status: update stopped</translation>
    </message>
    <message>
        <source>链接状态：下载更新列表...</source>
        <translation>Status: downloading the update list...</translation>
    </message>
    <message>
        <source>链接状态：更新列表下载完成...</source>
        <translation>Status: update list downloaded...</translation>
    </message>
    <message>
        <source>链接状态：更新列表下载失败：%1</source>
        <translation>Status: downloading the update list failed: %1</translation>
    </message>
    <message>
        <source>连接状态：下载主程序</source>
        <translation>Status: downloading the main program</translation>
    </message>
    <message>
        <source>连接状态：下载黑名单网址数据库</source>
        <translation>Status: downloading the blocked sites list</translation>
    </message>
    <message>
        <source>文件“%1”的签名无法验证：它没有被安装，也没有被启动。</source>
        <translation>The signature of the file &quot;%1&quot; cannot be verified: it was neither installed nor started.</translation>
    </message>
    <message>
        <source>Orvalin程序版本：</source>
        <translation>Orvalin version:</translation>
    </message>
    <message>
        <source>词库版本：</source>
        <translation>Keyword list version:</translation>
    </message>
    <message>
        <source>Orvalin主程序版本：</source>
        <translation>Orvalin main program version:</translation>
    </message>
    <message>
        <source>黑名单网址数据库版本：</source>
        <translation>Blocked sites list version:</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>以下是您计算机上安装的Orvalin的相关版本信息：</source>
        <translation>Versions of Orvalin installed on this computer:</translation>
    </message>
    <message>
        <source>以下是官方网站上Orvalin的相关版本信息：</source>
        <translation>Versions of Orvalin on the official website:</translation>
    </message>
    <message>
        <source>连接状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>准备：</source>
        <translation>Ready:</translation>
    </message>
    <message>
        <source>开始更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>停止更新</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>返回主界面</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Orvalin升级</source>
        <translation>Orvalin update</translation>
    </message>
    <message>
        <source>有重大更新！</source>
        <translation>Important update!</translation>
    </message>
    <message>
        <source>Orvalin有重大更新</source>
        <translation>An important Orvalin update</translation>
    </message>
</context>
</TS>
