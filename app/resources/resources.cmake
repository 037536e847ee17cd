# The program's resources: its class icon and its two pictures, made by
# tools/make_resources. The program looks them up as "AppIco", "velpic1" and
# "vel_norix"; names match regardless of case.
#
#   include(<this file>)
#   veldraw_app_resources(<target>)
set(VELDRAW_APP_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(veldraw_app_resources target)
  veldraw_embed_resources(TARGET ${target} RESOURCES
    ICON APPICO ${VELDRAW_APP_RESOURCE_DIR}/appico.ico
    BITMAP VELPIC1 ${VELDRAW_APP_RESOURCE_DIR}/velpic1.bmp
    BITMAP VEL_NORIX ${VELDRAW_APP_RESOURCE_DIR}/vel_norix.bmp)
endfunction()
